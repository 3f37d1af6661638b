#pragma once
// Paths as the desktop's services take them. Paths are bytes: nothing here
// decodes them, so a name that is not valid UTF-8 survives unchanged.

#include <string>

// The path itself when it is absolute; otherwise the path joined to the current
// folder. Empty when the path is empty or the current folder is unknown. An
// absolute path begins with '/', so it can never be read as a program's option.
std::string AbsolutePath(const std::string& strPath);

// "file://" and the absolute path with every byte percent-encoded except
// letters, digits, "-._~" and '/'. Empty when AbsolutePath is.
std::string FileUriFromPath(const std::string& strPath);
