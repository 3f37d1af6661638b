#include "platform/system/FileAttributes.h"

#include "platform/system/LongPath.h"

#include <sys/stat.h>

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
