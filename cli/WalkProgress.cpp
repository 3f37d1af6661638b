/*
 * Waits on the walker's thread handle, and uses the timeouts of that same wait as the clock for
 * redrawing the count read from job.dwProgress.
 */
#include "cli/WalkProgress.h"

#include "engine/StatusLine.h"
#include "platform/system/process/Terminal.h"
#include "platform/system/text/CodeSet.h"

namespace {

constexpr DWORD QUIET_MILLISECONDS = 500;
constexpr DWORD REFRESH_MILLISECONDS = 250;
// Back to the line's start, and the erasure of the rest of it.
constexpr char LINE_START[] = "\r";
constexpr char ERASE_TO_END[] = "\x1b[K";

} // namespace

void WaitShowingProgress(const CWinThread& walker, const SearchJob& job, std::FILE* pErr) {
    auto ended = [&](DWORD dwMilliseconds) {
        return WaitForSingleObject(walker.m_hThread, dwMilliseconds) == WAIT_OBJECT_0;
    };
    if (!IsTerminal(pErr)) {
        ended(INFINITE);
        return;
    }
    // A walk that ends within this first wait leaves the terminal untouched, with nothing to
    // erase.
    if (ended(QUIET_MILLISECONDS))
        return;
    do {
        CString strLine = BuildProgressLine(job.dwProgress.load(std::memory_order_relaxed));
        std::fputs(LINE_START, pErr);
        std::fputs(InLocaleCodeSet(strLine.Str()).c_str(), pErr);
        // The new text goes over the old one, so only what a longer line left behind needs
        // erasing.
        std::fputs(ERASE_TO_END, pErr);
        std::fflush(pErr);
    } while (!ended(REFRESH_MILLISECONDS));
    std::fputs(LINE_START, pErr);
    std::fputs(ERASE_TO_END, pErr);
    std::fflush(pErr);
}
