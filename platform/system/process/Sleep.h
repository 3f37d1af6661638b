#pragma once
// Blocking waits of the calling thread.

#include "platform/system/base/WinTypes.h"

// Blocks the calling thread for dwMilliseconds, the whole time even when a
// signal is caught meanwhile.
void Sleep(DWORD dwMilliseconds);
