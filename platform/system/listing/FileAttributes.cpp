#include "platform/system/listing/FileAttributes.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/listing/LongPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DWORD GetFileAttributesA(const char* pszPath) {
    struct stat status {};
    if (StatAnyLength(pszPath, &status) != 0)
        return INVALID_FILE_ATTRIBUTES;
    if (S_ISDIR(status.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    // The owner's bit, not access(): root may write any file, yet a file its
    // owner has made read-only is still meant to stay as it is.
    return (status.st_mode & S_IWUSR) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

bool IsFile(const char* pszPath) {
    struct stat status {};
    return stat(pszPath, &status) == 0 && S_ISREG(status.st_mode);
}

bool IsSameFile(const char* pszA, const char* pszB) {
    struct stat a {};
    struct stat b {};
    return stat(pszA, &a) == 0 && stat(pszB, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool UserMayMakeFilesIn(const char* pszFolder) {
    return sys::faccessat(AT_FDCWD, pszFolder, W_OK | X_OK, AT_EACCESS) == 0;
}
