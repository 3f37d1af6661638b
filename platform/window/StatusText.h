#pragma once
// What a screen reader hears when a status line changes, besides its text.

#include "platform/window/Wnd.h"

// Sets the status line's text, as SetWindowTextA does; a screen reader hears
// pszFirst (such as the name of the file a draw gave) on a line before the
// text, in the same one announcement. The line shows the text alone.
void SetStatusTextAfter(CWnd* pStatus, const char* pszFirst, const char* pszText);
