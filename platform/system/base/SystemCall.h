#pragma once
// The kernel calls that a signal can interrupt, that a test must be able to
// make fail, or whose answer a test must fix, in one place, with the one
// library lookup a test must make fail: the user's entry in the user database.
// - Each sys:: function is the call of the same name and nothing more. Their
//   definitions are weak: a test program that links its own in their place can
//   make, say, the third write report a full disk or a rename fail
//   (tests/support/SystemCallFaults.h), or fix the clock that seeds a draw and
//   times a walk (tests/support/ClockOverride.h), while the shipped program
//   calls the kernel with no test branch on any path.
// - This is the seam for faults of the kernel and for the clock. A test that
//   must act at an exact point of a walk wraps the listing calls instead
//   (Listing.h); one that records what would leave the process (a program
//   started, the clipboard) is built from its callers' sources with its own
//   definitions of the calls they make. Anything a real disk can show (a
//   missing folder, a file that may not be read) is made on a real disk.
//   Which calls belong here, and why the others stay raw: CONTRIBUTING.md,
//   "Where tests reach inside".
// - RetryOnInterrupt is the one retry rule for calls that a caught signal can
//   break off; ReadFileHead is the one way a file's first bytes are read,
//   WriteAll the one way a whole buffer is written, and ReadLinkTarget the one
//   way a symbolic link is read.

#include <cerrno>
#include <cstddef>
#include <string>
#include <sys/types.h>

struct passwd;
struct stat;
struct timespec;

namespace sys {

int open(const char* pszPath, int nFlags, mode_t mode = 0);
ssize_t read(int fd, void* pBuffer, std::size_t nSize);
ssize_t write(int fd, const void* pBuffer, std::size_t nSize);
int close(int fd);
int dup(int fd);
int fstat(int fd, struct stat* pStatus);
int fchmod(int fd, mode_t mode);
int ftruncate(int fd, off_t nLength);
int fsync(int fd);
int rename(const char* pszFrom, const char* pszTo);
int unlink(const char* pszPath);
int link(const char* pszFrom, const char* pszTo);
int lstat(const char* pszPath, struct stat* pStatus);
ssize_t readlink(const char* pszPath, char* pBuffer, std::size_t nSize);
int faccessat(int dirFd, const char* pszPath, int nMode, int nFlags);
int flock(int fd, int nOperation);
pid_t waitpid(pid_t pid, int* pnStatus, int nOptions);
int nanosleep(const struct timespec* pRequest, struct timespec* pRemaining);
int clock_gettime(clockid_t clock, struct timespec* pTime);
int getpwuid_r(uid_t uid, struct passwd* pEntry, char* pBuffer, std::size_t nSize,
               struct passwd** ppResult);
ssize_t getrandom(void* pBuffer, std::size_t nSize, unsigned int nFlags);

} // namespace sys

// A signal caught while a call waits (velbrina-draw catches Ctrl-C) can make it
// fail with EINTR having done nothing; it is simply made again. Never wrap close
// in this: Linux has released the descriptor even when close reports EINTR, and
// a second close could hit one just opened elsewhere.
template <typename Call> auto RetryOnInterrupt(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

// Reads up to nSize bytes from the start of the file at pszPath into pBuffer,
// in one read: the number read, or -1 when the file cannot be opened or read.
// It never blocks on a path that has become a FIFO or a device since the caller
// looked at it, and never makes a terminal the process's own.
ssize_t ReadFileHead(const char* pszPath, void* pBuffer, std::size_t nSize);

// Writes all nSize bytes at pBuffer to fd, going on after a short write: false
// when a write fails (errno says why) or writes nothing.
bool WriteAll(int fd, const void* pBuffer, std::size_t nSize);

// The whole target of the symbolic link at pszPath, of any length, into
// strTarget: false (errno set, strTarget empty) when it cannot be read.
bool ReadLinkTarget(const char* pszPath, std::string& strTarget);
