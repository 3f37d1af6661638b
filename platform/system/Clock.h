#pragma once
// The millisecond clock: time since an arbitrary fixed point (the system's
// start), unaffected by changes of the wall clock, in 32 bits that wrap about
// every 49.7 days.

#include "platform/system/WinTypes.h"

DWORD timeGetTime();

// For tests: while one of these lives, timeGetTime returns the value it holds
// instead of the clock's reading. Overrides nest; the innermost one wins. It
// stays in the program because the window's own tests fix the seed and the
// status line's time through it, and it costs one load per reading, a few
// readings per draw, none in the walk.
class CClockOverride {
  public:
    explicit CClockOverride(DWORD dwTime);
    ~CClockOverride();
    CClockOverride(const CClockOverride&) = delete;
    CClockOverride& operator=(const CClockOverride&) = delete;

    // Changes what timeGetTime returns from now on.
    void Set(DWORD dwTime);

  private:
    CClockOverride* m_pOuter;
    DWORD m_dwTime;
};
