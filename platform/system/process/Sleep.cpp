#include "platform/system/process/Sleep.h"

#include "platform/system/base/SystemCall.h"

#include <time.h>

void Sleep(DWORD dwMilliseconds) {
    timespec remaining{static_cast<time_t>(dwMilliseconds / 1000),
                       static_cast<long>(dwMilliseconds % 1000) * 1000000L};
    // An interrupted nanosleep leaves the time still to wait in `remaining`.
    RetryOnInterrupt([&] { return sys::nanosleep(&remaining, &remaining); });
}
