/*
 * Asks isatty about the descriptor beneath the stream.
 */
#include "platform/system/process/Terminal.h"

#include <unistd.h>

bool IsTerminal(std::FILE* pFile) {
    return isatty(fileno(pFile)) == 1;
}
