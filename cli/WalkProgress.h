#pragma once
// The wait for the walk, with a live count on a terminal.

#include "engine/SearchJob.h"
#include "platform/system/process/Thread.h"

#include <cstdio>

// Waits until the walker thread has ended. When pErr is a terminal and the
// walk lasts longer than half a second, pErr shows the progress line
// (検索中... N) meanwhile, rewritten in place four times a second and erased
// before this returns, so that what follows begins on a clean line. Elsewhere
// pErr gets nothing.
void WaitShowingProgress(const CWinThread& walker, const SearchJob& job, std::FILE* pErr);
