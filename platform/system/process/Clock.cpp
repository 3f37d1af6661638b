/*
 * Reads two system clocks through sys::clock_gettime, one for measuring intervals and one for
 * dates.
 */
#include "platform/system/process/Clock.h"

#include "platform/system/base/SystemCall.h"

#include <cstdint>
#include <time.h>

DWORD timeGetTime() {
    timespec now{};
    sys::clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // The cut to 32 bits keeps unsigned differences right across the wrap: 5 - 4294967290 gives
    // 11.
    return static_cast<DWORD>(ms);
}

std::int64_t WallClockSeconds() {
    timespec now{};
    sys::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec);
}
