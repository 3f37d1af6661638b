#pragma once
// The millisecond clock: time since an arbitrary fixed point (the system's
// start), unaffected by changes of the wall clock, in 32 bits that wrap about
// every 49.7 days.

#include "platform/system/base/WinTypes.h"

#include <cstdint>

DWORD timeGetTime();

// The wall clock: whole seconds since the epoch, as file times count them.
std::int64_t WallClockSeconds();
