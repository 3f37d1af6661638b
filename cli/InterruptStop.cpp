#include "cli/InterruptStop.h"

#include "cli/DrawExit.h"
#include "engine/SearchJob.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {

// The handler may run on either thread, even on both at once, so it touches
// nothing but lock-free atomics (async-signal-safe) and _exit.
static_assert(std::atomic<std::uint8_t>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<SearchJob*>::is_always_lock_free);

std::atomic<SearchJob*> g_pStoppableJob{nullptr};
std::atomic<int> g_nInterrupted{0};
bool g_bHandlerChecked = false;

void OnInterrupt(int) {
    if (g_nInterrupted.exchange(1) != 0)
        _exit(ExitStatus(DrawExit::Abandoned));
    if (SearchJob* pJob = g_pStoppableJob.load())
        pJob->bStop.store(1, std::memory_order_relaxed);
}

} // namespace

void StopOnInterrupt(SearchJob* pJob) {
    // Stored before the flag is read, as the handler raises the flag before it
    // reads the job: whichever runs second sees the other's write.
    g_pStoppableJob.store(pJob);
    if (pJob && g_nInterrupted.load() != 0)
        pJob->bStop.store(1, std::memory_order_relaxed);
    if (g_bHandlerChecked)
        return;
    g_bHandlerChecked = true;
    struct sigaction previous {};
    if (sigaction(SIGINT, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
        return;
    struct sigaction interrupt {};
    interrupt.sa_handler = OnInterrupt;
    sigemptyset(&interrupt.sa_mask);
    // Writes of the result and the waits must not fail with EINTR.
    interrupt.sa_flags = SA_RESTART;
    sigaction(SIGINT, &interrupt, nullptr);
}
