/*
 * Passes each sys:: call straight to the C library with its result and errno untouched, and builds
 * three helpers on top of them. The helpers call the sys:: functions rather than the raw ones, so
 * a definition that a test links in reaches them as well. ReadFileHead and WriteAll make their
 * calls through RetryOnInterrupt, while ReadLinkTarget calls readlink directly and repeats it only
 * for a larger buffer.
 */
#include "platform/system/base/SystemCall.h"

#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Weak, so that a test's own definitions take their place at link time (see the
// header); a weak function is never inlined into its callers here either.
#define SYS_CALL [[gnu::weak]]

namespace sys {

SYS_CALL int open(const char* pszPath, int nFlags, mode_t mode) {
    return ::open(pszPath, nFlags, mode);
}
SYS_CALL ssize_t read(int fd, void* pBuffer, std::size_t nSize) {
    return ::read(fd, pBuffer, nSize);
}
SYS_CALL ssize_t write(int fd, const void* pBuffer, std::size_t nSize) {
    return ::write(fd, pBuffer, nSize);
}
SYS_CALL int close(int fd) {
    return ::close(fd);
}
SYS_CALL int dup(int fd) {
    // Plain dup would clear close-on-exec on the copy: a program started meanwhile would inherit
    // it and keep a flock on the open file alive.
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}
SYS_CALL int fstat(int fd, struct stat* pStatus) {
    return ::fstat(fd, pStatus);
}
SYS_CALL int fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
SYS_CALL int ftruncate(int fd, off_t nLength) {
    return ::ftruncate(fd, nLength);
}
SYS_CALL int fsync(int fd) {
    return ::fsync(fd);
}
SYS_CALL int rename(const char* pszFrom, const char* pszTo) {
    return ::rename(pszFrom, pszTo);
}
SYS_CALL int unlink(const char* pszPath) {
    return ::unlink(pszPath);
}
SYS_CALL int link(const char* pszFrom, const char* pszTo) {
    return ::link(pszFrom, pszTo);
}
SYS_CALL int lstat(const char* pszPath, struct stat* pStatus) {
    return ::lstat(pszPath, pStatus);
}
SYS_CALL ssize_t readlink(const char* pszPath, char* pBuffer, std::size_t nSize) {
    return ::readlink(pszPath, pBuffer, nSize);
}
SYS_CALL int faccessat(int dirFd, const char* pszPath, int nMode, int nFlags) {
    return ::faccessat(dirFd, pszPath, nMode, nFlags);
}
SYS_CALL int flock(int fd, int nOperation) {
    return ::flock(fd, nOperation);
}
SYS_CALL pid_t waitpid(pid_t pid, int* pnStatus, int nOptions) {
    return ::waitpid(pid, pnStatus, nOptions);
}
SYS_CALL int nanosleep(const struct timespec* pRequest, struct timespec* pRemaining) {
    return ::nanosleep(pRequest, pRemaining);
}
SYS_CALL int clock_gettime(clockid_t clock, struct timespec* pTime) {
    return ::clock_gettime(clock, pTime);
}
SYS_CALL int getpwuid_r(uid_t uid, struct passwd* pEntry, char* pBuffer, std::size_t nSize,
                        struct passwd** ppResult) {
    return ::getpwuid_r(uid, pEntry, pBuffer, nSize, ppResult);
}
SYS_CALL ssize_t getrandom(void* pBuffer, std::size_t nSize, unsigned int nFlags) {
    return ::getrandom(pBuffer, nSize, nFlags);
}

} // namespace sys

ssize_t ReadFileHead(const char* pszPath, void* pBuffer, std::size_t nSize) {
    // On a FIFO, O_NONBLOCK lets the open return with no writer there; the read then gives 0, or
    // -1 with EAGAIN when a writer exists but has sent nothing.
    int fd = RetryOnInterrupt(
        [&] { return sys::open(pszPath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
    if (fd < 0)
        return -1;
    ssize_t nRead = RetryOnInterrupt([&] { return sys::read(fd, pBuffer, nSize); });
    sys::close(fd);
    return nRead;
}

bool WriteAll(int fd, const void* pBuffer, std::size_t nSize) {
    const char* pData = static_cast<const char*>(pBuffer);
    // With nSize 10 and a first write of 4, the next starts at pData + 4 with 6 bytes left. An
    // nSize of 0 succeeds without any write.
    for (std::size_t nDone = 0; nDone < nSize;) {
        ssize_t nWritten =
            RetryOnInterrupt([&] { return sys::write(fd, pData + nDone, nSize - nDone); });
        // A result of 0 must end the loop too, since nDone would never advance. Bytes written
        // before a failure stay in the file.
        if (nWritten <= 0)
            return false;
        nDone += static_cast<std::size_t>(nWritten);
    }
    return true;
}

bool ReadLinkTarget(const char* pszPath, std::string& strTarget) {
    // readlink does not say how long the target is; a result that fills the
    // buffer may have been cut, so the buffer grows until it does not.
    strTarget.assign(256, '\0');
    for (;;) {
        ssize_t nLength = sys::readlink(pszPath, strTarget.data(), strTarget.size());
        if (nLength < 0) {
            strTarget.clear();
            return false;
        }
        // Strictly less: a target of 255 bytes is taken at once, but one of 256 fills the buffer
        // and is read again into 512. The resize drops the unused tail, as readlink adds no
        // terminator.
        if (static_cast<std::size_t>(nLength) < strTarget.size()) {
            strTarget.resize(static_cast<std::size_t>(nLength));
            return true;
        }
        strTarget.resize(strTarget.size() * 2);
    }
}
