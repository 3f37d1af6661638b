#pragma once
// Our own properties window, for desktops whose file manager shows none: the
// item's name, folder, type, size, times and permissions. It is a window of its
// own over the owner (the owner stays usable), and the user closes it.

#include <string>

class QWidget;

// Opens the window for the file or folder at strPath; false, showing nothing,
// when the path names nothing.
bool ShowPropertiesWindow(QWidget* owner, const std::string& strPath);
