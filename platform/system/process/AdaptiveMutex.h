#pragma once
// A mutex that, when it finds itself taken, spins for a while before it
// sleeps. For locks held a few hundred nanoseconds at a time by many threads:
// there a thread that sleeps in the kernel and is woken again costs far more
// CPU time than the wait would have. glibc's adaptive mutex gives up after a
// few dozen tries, which a lock shared by eight threads outlasts often enough
// to send a thread to sleep on every other folder of a walk. A Lockable, for
// std::unique_lock and std::lock_guard.

#include <atomic>
#include <cstdint>

class CAdaptiveMutex {
  public:
    CAdaptiveMutex() = default;
    CAdaptiveMutex(const CAdaptiveMutex&) = delete;
    CAdaptiveMutex& operator=(const CAdaptiveMutex&) = delete;

    void lock() {
        if (try_lock())
            return;
        // Some microseconds: many critical sections, but shorter than the
        // time slice of a holder that the system has paused.
        for (int i = 0; i < SPINS; ++i) {
            Pause();
            if (m_state.load(std::memory_order_relaxed) == FREE && try_lock())
                return;
        }
        // Marked as slept on, so that the unlock wakes a sleeper.
        while (m_state.exchange(CONTENDED, std::memory_order_acquire) != FREE)
            m_state.wait(CONTENDED, std::memory_order_relaxed);
    }
    bool try_lock() {
        std::uint32_t nFree = FREE;
        return m_state.compare_exchange_strong(nFree, LOCKED, std::memory_order_acquire,
                                               std::memory_order_relaxed);
    }
    void unlock() {
        if (m_state.exchange(FREE, std::memory_order_release) == CONTENDED)
            m_state.notify_one();
    }

  private:
    // Lets the other thread of a core run while this one spins.
    static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    static constexpr int SPINS = 1000;
    static constexpr std::uint32_t FREE = 0;
    static constexpr std::uint32_t LOCKED = 1;
    static constexpr std::uint32_t CONTENDED = 2;
    std::atomic<std::uint32_t> m_state{FREE};
};
