#include "platform/system/process/RunnableProgram.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/listing/FileAttributes.h"

#include <cstring>
#include <unistd.h>

bool IsExecutableFile(const char* pszPath) {
    return IsFile(pszPath) && access(pszPath, X_OK) == 0;
}

bool IsRunnableProgram(const char* pszPath) {
    if (!pszPath || !IsExecutableFile(pszPath))
        return false;
    // Never blocks: a path swapped for a FIFO after the stat must not hang the window.
    char head[4] = {};
    ssize_t nRead = ReadFileHead(pszPath, head, sizeof head);
    static const char kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
    return (nRead >= 4 && std::memcmp(head, kElfMagic, 4) == 0) ||
           (nRead >= 2 && head[0] == '#' && head[1] == '!');
}
