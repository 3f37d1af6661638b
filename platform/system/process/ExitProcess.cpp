/*
 * Flushes stdio's output buffers first, since _exit would drop what they hold.
 */
#include "platform/system/process/ExitProcess.h"

#include <cstdio>
#include <unistd.h>

void ExitProcess(UINT uExitCode) {
    std::fflush(nullptr);
    _exit(static_cast<int>(uExitCode));
}
