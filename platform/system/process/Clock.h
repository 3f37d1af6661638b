#pragma once
// The millisecond clock: time since an arbitrary fixed point (the system's
// start), unaffected by changes of the wall clock, in 32 bits that wrap about
// every 49.7 days.

#include "platform/system/base/WinTypes.h"

DWORD timeGetTime();
