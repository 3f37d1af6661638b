/*
 * Holds an exclusive flock through one descriptor, which is stored only once the lock is taken and
 * closed to give it up.
 */
#include "platform/system/files/FileLock.h"

#include "platform/system/base/SystemCall.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

bool CFileLock::Lock(const std::string& strPath, bool bWait) {
    int fd = RetryOnInterrupt([&] {
        return sys::open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    });
    if (fd < 0)
        return false;
    const int nOperation = bWait ? LOCK_EX : LOCK_EX | LOCK_NB;
    if (RetryOnInterrupt([&] { return sys::flock(fd, nOperation); }) != 0) {
        // close may change errno, by which a caller tells a lock held elsewhere (EWOULDBLOCK) from
        // other failures.
        int nErrno = errno;
        sys::close(fd);
        errno = nErrno;
        return false;
    }
    // An earlier lock must be released before this point, since its descriptor is overwritten.
    m_fd = fd;
    return true;
}

void CFileLock::Release() {
    // Closing the only descriptor of the open file releases its lock.
    if (m_fd >= 0)
        sys::close(m_fd);
    m_fd = -1;
}
