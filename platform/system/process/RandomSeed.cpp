#include "platform/system/process/RandomSeed.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/process/Clock.h"

#include <unistd.h>

DWORD RandomSeed() {
    DWORD dwSeed = 0;
    // Four bytes never come short once the pool is ready (the call waits until
    // it is, early in a boot); a signal may still break the wait off.
    if (RetryOnInterrupt([&] { return sys::getrandom(&dwSeed, sizeof dwSeed, 0); }) ==
        static_cast<ssize_t>(sizeof dwSeed))
        return dwSeed;
    // Knuth's multiplicative hash spreads neighbouring ids over all 32 bits.
    return timeGetTime() ^ (static_cast<DWORD>(getpid()) * 2654435761u);
}
