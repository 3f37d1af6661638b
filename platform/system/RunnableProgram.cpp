/*
 * Decides from a file's type, its execute permission and its first bytes whether it can be
 * started: only a regular file that begins with the ELF magic or with #! passes.
 */
#include "platform/system/RunnableProgram.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsRunnableProgram(const char* pszPath) {
    struct stat st {};
    if (!pszPath || stat(pszPath, &st) != 0 || !S_ISREG(st.st_mode) || access(pszPath, X_OK) != 0)
        return false;
    // O_NONBLOCK: a path swapped for a FIFO after the stat must not hang the window.
    int fd = open(pszPath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    char head[4] = {};
    ssize_t nRead;
    do {
        nRead = read(fd, head, sizeof head);
    } while (nRead < 0 && errno == EINTR);
    close(fd);
    static const char kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
    // A failed read leaves nRead at -1 and fails both tests; a file of two bytes can pass only as
    // #!.
    return (nRead >= 4 && std::memcmp(head, kElfMagic, 4) == 0) ||
           (nRead >= 2 && head[0] == '#' && head[1] == '!');
}
