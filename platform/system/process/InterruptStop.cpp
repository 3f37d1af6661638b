#include "platform/system/process/InterruptStop.h"

#include <csignal>

namespace {

// The handler may run on any thread, even on several at once, so it touches
// nothing but lock-free atomics and async-signal-safe calls.
static_assert(std::atomic<std::uint8_t>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::atomic<std::uint8_t>*>::is_always_lock_free);

std::atomic<std::atomic<std::uint8_t>*> g_pStop{nullptr};
std::atomic<int> g_nInterrupted{0};
bool g_bHandlerChecked = false;

void OnInterrupt(int nSignal) {
    if (g_nInterrupted.exchange(1) != 0) {
        // The signal is blocked while its handler runs: the one raised here is
        // delivered, with the default action, as soon as the handler returns.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        sigaction(nSignal, &standard, nullptr);
        raise(nSignal);
        return;
    }
    if (std::atomic<std::uint8_t>* pStop = g_pStop.load())
        pStop->store(1, std::memory_order_relaxed);
}

} // namespace

void StopOnInterrupt(std::atomic<std::uint8_t>* pStop) {
    // Stored before the count is read, as the handler counts before it reads the
    // flag: whichever runs second sees the other's write.
    g_pStop.store(pStop);
    if (pStop && g_nInterrupted.load() != 0)
        pStop->store(1, std::memory_order_relaxed);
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
