#pragma once
// Blocking waits of the calling thread.

#include "platform/system/WinTypes.h"

#include <functional>

// Blocks the calling thread for dwMilliseconds.
void Sleep(DWORD dwMilliseconds);

// For tests: while one of these lives, Sleep does not block but hands each wait
// to the given function (on the sleeping thread). Overrides nest; the innermost
// one wins.
class CSleepOverride {
  public:
    explicit CSleepOverride(std::function<void(DWORD dwMilliseconds)> onSleep);
    ~CSleepOverride();
    CSleepOverride(const CSleepOverride&) = delete;
    CSleepOverride& operator=(const CSleepOverride&) = delete;

  private:
    friend void Sleep(DWORD);
    CSleepOverride* m_pOuter;
    std::function<void(DWORD)> m_onSleep;
};
