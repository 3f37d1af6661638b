#include "platform/system/process/RunnableProgram.h"

#include "platform/system/base/SystemCall.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool IsRunnableProgram(const char* pszPath) {
    struct stat st {};
    if (!pszPath || stat(pszPath, &st) != 0 || !S_ISREG(st.st_mode) || access(pszPath, X_OK) != 0)
        return false;
    // Never blocks: a path swapped for a FIFO after the stat must not hang the window.
    char head[4] = {};
    ssize_t nRead = ReadFileHead(pszPath, head, sizeof head);
    static const char kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
    return (nRead >= 4 && std::memcmp(head, kElfMagic, 4) == 0) ||
           (nRead >= 2 && head[0] == '#' && head[1] == '!');
}
