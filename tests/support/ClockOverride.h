#pragma once
// The clock, fixed by a test. A test program built with ClockOverride.cpp
// (velbrina_clock_override, tests/CMakeLists.txt) has its own
// sys::clock_gettime in place of the platform's: while one of these lives, the
// monotonic clock reads the time it holds, so timeGetTime gives that many
// milliseconds (in its 32 bits); otherwise the kernel answers. Overrides nest;
// the innermost one wins. For the seed a window draws with and the times its
// status line tells. A wait timed by the clock (the history's lock) lasts for
// as long as the clock stands still: only a stop ends it then.

#include <cstdint>

class CClockOverride {
  public:
    explicit CClockOverride(std::uint64_t nMilliseconds);
    ~CClockOverride();
    CClockOverride(const CClockOverride&) = delete;
    CClockOverride& operator=(const CClockOverride&) = delete;

    // Changes what the clock reads from now on.
    void Set(std::uint64_t nMilliseconds);

  private:
    CClockOverride* m_pOuter;
    std::uint64_t m_nMilliseconds;
};
