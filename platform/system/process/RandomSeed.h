#pragma once
// A seed for a draw that no other run shares: programs started in the same
// millisecond (a script's parallel draws) must not draw alike, as a seed from
// the millisecond clock made them.

#include "platform/system/base/WinTypes.h"

// 32 bits from the system's random source (getrandom). Where the kernel refuses
// it (a sandbox that filters the call), the millisecond clock mixed with the
// process id, which still tells apart runs that start together.
DWORD RandomSeed();
