#include "cli/WalkProgress.h"

#include "engine/StatusLine.h"
#include "platform/system/CodeSet.h"
#include "platform/system/Terminal.h"

namespace {

constexpr DWORD QUIET_MILLISECONDS = 500;
constexpr DWORD REFRESH_MILLISECONDS = 250;
// Back to the line's start, and the erasure of the rest of it.
constexpr char LINE_START[] = "\r";
constexpr char ERASE_TO_END[] = "\x1b[K";

} // namespace

void WaitShowingProgress(CMessageQueue& notices, const SearchJob& job, std::FILE* pErr) {
    QueuedMessage notice;
    if (!IsTerminal(pErr)) {
        notices.WaitMessage();
        return;
    }
    if (notices.WaitMessageFor(QUIET_MILLISECONDS, notice))
        return;
    do {
        CString strLine = BuildProgressLine(job.dwProgress.load(std::memory_order_relaxed));
        std::fputs(LINE_START, pErr);
        std::fputs(InLocaleCodeSet(strLine.Str()).c_str(), pErr);
        std::fputs(ERASE_TO_END, pErr);
        std::fflush(pErr);
    } while (!notices.WaitMessageFor(REFRESH_MILLISECONDS, notice));
    std::fputs(LINE_START, pErr);
    std::fputs(ERASE_TO_END, pErr);
    std::fflush(pErr);
}
