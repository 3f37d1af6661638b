#include "support/SystemCallFaults.h"

#include "platform/system/base/SystemCall.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <dlfcn.h>
#include <fcntl.h>
#include <list>
#include <map>
#include <mutex>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

struct Action {
    std::string strCall;
    int nLeft;
    std::function<void()> action;
};

struct Faults {
    std::mutex lock;
    std::list<Action> actions;
    faults::Injection injection;
    std::map<std::string, int> calls;
    std::size_t nMaxWrite = SIZE_MAX;
    std::size_t nBytesRead = 0;
};

Faults& State() {
    static Faults state;
    return state;
}

// 0 when the call goes ahead; otherwise the errno it fails with.
int FaultOf(const char* pszCall) {
    Faults& state = State();
    std::function<void()> due;
    int nErrno = 0;
    {
        std::lock_guard guard(state.lock);
        int nCall = ++state.calls[pszCall];
        const faults::Injection& injection = state.injection;
        bool bFails = injection.strCall == pszCall && nCall >= injection.nAt &&
                      nCall - injection.nAt < injection.nTimes;
        if (bFails && injection.bKill)
            ::raise(SIGKILL);
        nErrno = bFails ? injection.nErrno : 0;
        for (auto it = state.actions.begin(); it != state.actions.end(); ++it) {
            if (it->strCall == pszCall && --it->nLeft == 0) {
                due = std::move(it->action);
                state.actions.erase(it);
                break;
            }
        }
    }
    // Outside the lock: the action's own calls come back here.
    if (due)
        due();
    return nErrno;
}

int Fail(int nErrno) {
    errno = nErrno;
    return -1;
}

} // namespace

namespace faults {

void Reset() {
    Faults& state = State();
    std::lock_guard guard(state.lock);
    state.injection = {};
    state.calls.clear();
    state.nMaxWrite = SIZE_MAX;
    state.nBytesRead = 0;
    state.actions.clear();
}

void Inject(const Injection& injection) {
    Faults& state = State();
    std::lock_guard guard(state.lock);
    state.injection = injection;
}

int Calls(const std::string& strCall) {
    Faults& state = State();
    std::lock_guard guard(state.lock);
    auto it = state.calls.find(strCall);
    return it == state.calls.end() ? 0 : it->second;
}

std::size_t BytesRead() {
    Faults& state = State();
    std::lock_guard guard(state.lock);
    return state.nBytesRead;
}

void LimitWrites(std::size_t nBytes) {
    Faults& state = State();
    std::lock_guard guard(state.lock);
    state.nMaxWrite = nBytes;
}

void Before(const std::string& strCall, int nAt, std::function<void()> action) {
    Faults& state = State();
    std::lock_guard guard(state.lock);
    state.actions.push_back({strCall, nAt, std::move(action)});
}

} // namespace faults

CCallFailure::CCallFailure(const char* pszCall, int nErrno) {
    faults::Inject({pszCall, 1, nErrno, INT_MAX});
}

CCallFailure::~CCallFailure() {
    faults::Reset();
}

namespace sys {

int open(const char* pszPath, int nFlags, mode_t mode) {
    int nErrno = FaultOf("open");
    return nErrno ? Fail(nErrno) : ::open(pszPath, nFlags, mode);
}
ssize_t read(int fd, void* pBuffer, std::size_t nSize) {
    if (int nErrno = FaultOf("read"))
        return Fail(nErrno);
    const ssize_t nRead = ::read(fd, pBuffer, nSize);
    if (nRead > 0) {
        Faults& state = State();
        std::lock_guard guard(state.lock);
        state.nBytesRead += static_cast<std::size_t>(nRead);
    }
    return nRead;
}
ssize_t write(int fd, const void* pBuffer, std::size_t nSize) {
    int nErrno = FaultOf("write");
    std::size_t nMax;
    {
        std::lock_guard guard(State().lock);
        nMax = State().nMaxWrite;
    }
    return nErrno ? Fail(nErrno) : ::write(fd, pBuffer, std::min(nSize, nMax));
}
// As on Linux, a close that reports a failure has released the descriptor all the same.
int close(int fd) {
    int nErrno = FaultOf("close");
    int nResult = ::close(fd);
    return nErrno ? Fail(nErrno) : nResult;
}
int fstat(int fd, struct stat* pStatus) {
    int nErrno = FaultOf("fstat");
    return nErrno ? Fail(nErrno) : ::fstat(fd, pStatus);
}
int fchmod(int fd, mode_t mode) {
    int nErrno = FaultOf("fchmod");
    return nErrno ? Fail(nErrno) : ::fchmod(fd, mode);
}
int ftruncate(int fd, off_t nLength) {
    int nErrno = FaultOf("ftruncate");
    return nErrno ? Fail(nErrno) : ::ftruncate(fd, nLength);
}
int fsync(int fd) {
    int nErrno = FaultOf("fsync");
    return nErrno ? Fail(nErrno) : ::fsync(fd);
}
int rename(const char* pszFrom, const char* pszTo) {
    int nErrno = FaultOf("rename");
    return nErrno ? Fail(nErrno) : ::rename(pszFrom, pszTo);
}
int unlink(const char* pszPath) {
    int nErrno = FaultOf("unlink");
    return nErrno ? Fail(nErrno) : ::unlink(pszPath);
}
int link(const char* pszFrom, const char* pszTo) {
    int nErrno = FaultOf("link");
    return nErrno ? Fail(nErrno) : ::link(pszFrom, pszTo);
}
int lstat(const char* pszPath, struct stat* pStatus) {
    int nErrno = FaultOf("lstat");
    return nErrno ? Fail(nErrno) : ::lstat(pszPath, pStatus);
}
ssize_t readlink(const char* pszPath, char* pBuffer, std::size_t nSize) {
    int nErrno = FaultOf("readlink");
    return nErrno ? Fail(nErrno) : ::readlink(pszPath, pBuffer, nSize);
}
int faccessat(int dirFd, const char* pszPath, int nMode, int nFlags) {
    int nErrno = FaultOf("faccessat");
    return nErrno ? Fail(nErrno) : ::faccessat(dirFd, pszPath, nMode, nFlags);
}
int flock(int fd, int nOperation) {
    int nErrno = FaultOf("flock");
    return nErrno ? Fail(nErrno) : ::flock(fd, nOperation);
}
pid_t waitpid(pid_t pid, int* pnStatus, int nOptions) {
    int nErrno = FaultOf("waitpid");
    return nErrno ? Fail(nErrno) : ::waitpid(pid, pnStatus, nOptions);
}
int nanosleep(const struct timespec* pRequest, struct timespec* pRemaining) {
    int nErrno = FaultOf("nanosleep");
    return nErrno ? Fail(nErrno) : ::nanosleep(pRequest, pRemaining);
}
ssize_t getrandom(void* pBuffer, std::size_t nSize, unsigned int nFlags) {
    int nErrno = FaultOf("getrandom");
    return nErrno ? Fail(nErrno) : ::getrandom(pBuffer, nSize, nFlags);
}
// Its fault is its result, as the library reports it; ENOENT stands for a user
// the database does not know.
int getpwuid_r(uid_t uid, struct passwd* pEntry, char* pBuffer, std::size_t nSize,
               struct passwd** ppResult) {
    if (int nErrno = FaultOf("getpwuid_r")) {
        *ppResult = nullptr;
        return nErrno;
    }
    return ::getpwuid_r(uid, pEntry, pBuffer, nSize, ppResult);
}

} // namespace sys

// A sanitizer that follows threads (ThreadSanitizer, AddressSanitizer) has its
// own pthread_create, which must see every thread start: where one is linked
// in, the refused-or-not decision below hands over to it, and otherwise to the
// C library's. Looking for the next definition alone would skip a sanitizer's
// run-time linked into the program itself, as clang links it, and its threads
// would then crash on their first instrumented access.
extern "C" int __interceptor_pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*),
                                            void*) __attribute__((weak));

// Takes the C library's place for the whole program, so that a thread started
// anywhere (std::thread included) can be refused; pthread_create reports its
// failure as its result, not in errno.
extern "C" int pthread_create(pthread_t* pThread, const pthread_attr_t* pAttributes,
                              void* (*pfnStart)(void*), void* pArgument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create pfnCreate =
        __interceptor_pthread_create
            ? __interceptor_pthread_create
            : reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (int nErrno = FaultOf("pthread_create"))
        return nErrno;
    return pfnCreate(pThread, pAttributes, pfnStart, pArgument);
}
