#pragma once
// Putting the drawn file's path, or the file itself, on the clipboard. Both
// replace everything the clipboard held, keep nothing between calls and run on
// the user-interface thread with the main window as owner.

#include "platform/system/base/WinTypes.h"
#include "platform/system/text/CString.h"

constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;

// Places the text under CF_TEXT. While another holder has the clipboard open it
// tries again after 1, 2, 4 ... 1024 ms (11 attempts, 2047 ms of waiting in all,
// on the calling thread). True when the text is on the clipboard.
bool CopyTextToClipboard(HWND owner, const char* text);

// Places the paths as a file list with the drop effect: DROPEFFECT_COPY for a
// paste that copies, DROPEFFECT_MOVE (its bit) for one that moves. One attempt
// to open the clipboard; failures are silent.
void PutFilesOnClipboard(HWND owner, const CStringArray* files, DWORD dropEffect);
