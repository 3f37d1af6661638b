#pragma once
// The end of the process at once, for when a thread of it cannot be waited for.

#include "platform/system/base/WinTypes.h"

// Flushes the standard streams and ends the process with uExitCode, without
// the clean-up of static data and without waiting for its other threads: one
// that is stuck in the kernel may come back at any moment and use that data.
[[noreturn]] void ExitProcess(UINT uExitCode);
