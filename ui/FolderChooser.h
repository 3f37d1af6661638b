#pragma once
// The folder chooser (SHBrowseForFolderA), as the main window's browse button
// and the options dialog's list of further folders open it.

#include "platform/system/base/WinTypes.h"

#include <string>

// Opens the chooser owned by hWndOwner, at strStart or its nearest existing
// parent; true with the chosen folder in strChosen, false when cancelled.
bool ChooseFolder(HWND hWndOwner, const std::string& strStart, std::string& strChosen);
