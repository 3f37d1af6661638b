#include "platform/system/listing/LongPath.h"

#include "platform/system/base/SystemCall.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel refuses a path of PATH_MAX bytes or more before it looks at any of
// its names; a shorter one that it calls too long has a name too long for the
// file system, which no split would mend.
bool FitsOneCall(const char* pszPath) {
    return std::strlen(pszPath) < PATH_MAX;
}

// Walks the leading pieces of a path that is too long for one call: returns the
// folder they lead to and leaves pszRest at the remainder, which fits one call;
// -1 with errno when a piece cannot be opened.
int OpenLeadingFolders(const char*& pszRest) {
    int nAt = AT_FDCWD;
    std::string strPiece;
    while (!FitsOneCall(pszRest)) {
        std::size_t nCut = PATH_MAX - 1;
        while (nCut > 0 && pszRest[nCut - 1] != '/')
            --nCut;
        if (nCut == 0) {
            // One name is longer than any file system takes.
            if (nAt != AT_FDCWD)
                sys::close(nAt);
            errno = ENAMETOOLONG;
            return -1;
        }
        strPiece.assign(pszRest, nCut);
        int nNext = RetryOnInterrupt(
            [&] { return openat(nAt, strPiece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
        int nError = errno;
        if (nAt != AT_FDCWD)
            sys::close(nAt);
        if (nNext < 0) {
            errno = nError;
            return -1;
        }
        nAt = nNext;
        pszRest += nCut;
        // Further separators change nothing after a folder, but a remainder that
        // began with one would be taken from the root instead of from nAt.
        while (*pszRest == '/')
            ++pszRest;
    }
    if (*pszRest == 0)
        pszRest = ".";
    return nAt;
}

} // namespace

int OpenAnyLength(const char* pszPath, int nFlags) {
    if (FitsOneCall(pszPath))
        return RetryOnInterrupt([&] { return sys::open(pszPath, nFlags); });
    const char* pszRest = pszPath;
    int nAt = OpenLeadingFolders(pszRest);
    if (nAt < 0)
        return -1;
    int nFile = RetryOnInterrupt([&] { return openat(nAt, pszRest, nFlags); });
    int nError = errno;
    sys::close(nAt);
    errno = nError;
    return nFile;
}

int StatAnyLength(const char* pszPath, struct stat* pStatus) {
    if (FitsOneCall(pszPath))
        return stat(pszPath, pStatus);
    const char* pszRest = pszPath;
    int nAt = OpenLeadingFolders(pszRest);
    if (nAt < 0)
        return -1;
    int nResult = fstatat(nAt, pszRest, pStatus, 0);
    int nError = errno;
    sys::close(nAt);
    errno = nError;
    return nResult;
}
