#pragma once
// The seven actions on the drawn file, in the order of the action list.

#include "platform/system/base/WinTypes.h"
#include "platform/system/text/CString.h"

constexpr int ACTION_OPEN_FILE = 0;
constexpr int ACTION_OPEN_FOLDER = 1;
constexpr int ACTION_EXPLORE_FOLDER = 2;
constexpr int ACTION_PROPERTIES = 3;
constexpr int ACTION_COPY_PATH = 4;
constexpr int ACTION_COPY_FILE = 5;
constexpr int ACTION_CUT_FILE = 6;

// Carries out action nAction on strPath, with hWndOwner as the owner of all it
// shows. Any other index (-1: nothing selected) does nothing. An executable is
// opened only after the user answers Yes to a warning, and then starts in its
// own folder. Reports no failure.
void ExecuteAction(HWND hWndOwner, const CString& strPath, int nAction);
