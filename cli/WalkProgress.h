#pragma once
// The wait for the walk, with a live count on a terminal.

#include "engine/SearchJob.h"
#include "platform/system/process/Thread.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>

// The end of a walk, as the job's completion tells it to the thread that
// waits for it.
class CWalkEnd {
  public:
    // The job's fnDone: on the walk's thread, the results written.
    void Signal();
    // Waits until Signal has been called, at most dwMilliseconds unless
    // INFINITE: whether it has. The results are the caller's once it has.
    bool Wait(DWORD dwMilliseconds);

  private:
    std::mutex m_lock;
    std::condition_variable m_signal;
    bool m_bEnded = false;
};

// Waits until the walk has ended. When pErr is a terminal and the
// walk lasts longer than half a second, pErr shows the progress line
// (検索中... N) meanwhile, rewritten in place four times a second and erased
// before this returns, so that what follows begins on a clean line. Elsewhere
// pErr gets nothing.
void WaitShowingProgress(CWalkEnd& end, const SearchJob& job, std::FILE* pErr);
