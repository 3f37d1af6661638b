#pragma once
// The status line of a finished draw, shown by the window and printed by
// velbrina-draw: 120のファイルを発見、処理時間35ミリ秒。全ファイルを検索完了しました。

#include "engine/SearchJob.h"
#include "platform/system/base/WinTypes.h"
#include "platform/system/text/CString.h"

#include <string>

// dwNow and dwStartTime are readings of the wrapping millisecond clock; the
// elapsed time is their difference modulo 2^32.
CString BuildStatusLine(DWORD dwFound, DWORD dwStartTime, DWORD dwNow, bool bComplete);

// The whole status line of the job's finished draw, at dwNow: the line above of
// its count, start and end, with how many files a file filter left out, and
// what a no-repeat draw adds (below). The window
// shows it, velbrina-draw prints it.
CString BuildDrawStatus(const SearchJob& job, DWORD dwNow);

// With bNoRepeat and at least one file found, appends what the no-repeat draw
// adds: that it began a new round, how many files are not yet drawn
// (dwRemaining), and the history's warnings (below).
void AppendNoRepeatStatus(CString& strStatus, const SearchJob& job);

// With bNoRepeat, what the user must hear of the history even when nothing
// else is said: that a damaged one was set aside, and where, and that it could
// not be kept; empty when neither happened.
std::string BuildHistoryWarnings(const SearchJob& job);

// What shows while a long walk runs: 検索中... and the matching files found so far.
CString BuildProgressLine(DWORD dwFound);
