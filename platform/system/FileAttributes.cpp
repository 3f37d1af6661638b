#include "platform/system/FileAttributes.h"

#include <sys/stat.h>

DWORD GetFileAttributesA(const char* pszPath) {
    struct stat status {};
    if (stat(pszPath, &status) != 0)
        return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}
