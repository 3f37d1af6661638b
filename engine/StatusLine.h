#pragma once
// The status line of a finished draw, shown by the window and printed by
// velbrina-draw: 120のファイルを発見、処理時間35ミリ秒。全ファイルを検索完了しました。

#include "platform/system/CString.h"
#include "platform/system/WinTypes.h"

// dwNow and dwStartTime are readings of the wrapping millisecond clock; the
// elapsed time is their difference modulo 2^32.
CString BuildStatusLine(DWORD dwFound, DWORD dwStartTime, DWORD dwNow, bool bComplete);
