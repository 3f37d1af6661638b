#include "platform/system/files/PrivateFolder.h"

#include "platform/system/files/WholeFile.h"

#include <sys/stat.h>
#include <unistd.h>

bool IsPrivateFolder(const std::string& strFolder) {
    // lstat: a link planted under the name must not lead us elsewhere.
    struct stat st {};
    return lstat(strFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool MakePrivateFolder(const std::string& strFolder) {
    // What stands in the way shows in the check.
    MakeFoldersOf(strFolder + "/");
    return IsPrivateFolder(strFolder);
}
