#pragma once
// A message about one file or folder.

#include "platform/system/base/WinTypes.h"

// A message box with an OK button: the string table's text nIDText, then on a
// line of its own the path it is about, so that the user can find the item.
void SayWithPath(UINT nIDText, const char* pszPath);
