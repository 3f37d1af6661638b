/*
 * Blocks the caller until the walk's thread signals its end; on a terminal the same timed wait
 * also paces the progress line.
 */
#include "cli/WalkProgress.h"

#include "engine/StatusLine.h"
#include "platform/system/process/Terminal.h"
#include "platform/system/text/CodeSet.h"

#include <chrono>

namespace {

constexpr DWORD QUIET_MILLISECONDS = 500;
constexpr DWORD REFRESH_MILLISECONDS = 250;
// Back to the line's start, and the erasure of the rest of it.
constexpr char LINE_START[] = "\r";
constexpr char ERASE_TO_END[] = "\x1b[K";

} // namespace

void CWalkEnd::Signal() {
    {
        // Set under the lock, so a waiter between testing the flag and falling asleep cannot miss
        // the wake-up.
        std::lock_guard<std::mutex> guard(m_lock);
        m_bEnded = true;
    }
    m_signal.notify_all();
}

bool CWalkEnd::Wait(DWORD dwMilliseconds) {
    std::unique_lock<std::mutex> lock(m_lock);
    // INFINITE is a marker, not a duration, so it must not reach wait_for.
    if (dwMilliseconds == INFINITE)
        m_signal.wait(lock, [this] { return m_bEnded; });
    else
        m_signal.wait_for(lock, std::chrono::milliseconds(dwMilliseconds),
                          [this] { return m_bEnded; });
    return m_bEnded;
}

void WaitShowingProgress(CWalkEnd& end, const SearchJob& job, std::FILE* pErr) {
    auto ended = [&](DWORD dwMilliseconds) { return end.Wait(dwMilliseconds); };
    if (!IsTerminal(pErr)) {
        ended(INFINITE);
        return;
    }
    if (ended(QUIET_MILLISECONDS))
        return;
    // A walk of 600 ms prints once, at 500, then wakes at 600 and erases the line.
    do {
        CString strLine = BuildProgressLine(job.dwProgress.load(std::memory_order_relaxed));
        std::fputs(LINE_START, pErr);
        std::fputs(InLocaleCodeSet(strLine.Str()).c_str(), pErr);
        // Erasing after the text removes what a longer previous line left.
        std::fputs(ERASE_TO_END, pErr);
        std::fflush(pErr);
    } while (!ended(REFRESH_MILLISECONDS));
    std::fputs(LINE_START, pErr);
    std::fputs(ERASE_TO_END, pErr);
    std::fflush(pErr);
}
