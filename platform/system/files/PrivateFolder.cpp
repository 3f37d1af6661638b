#include "platform/system/files/PrivateFolder.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/files/WholeFile.h"

#include <sys/stat.h>
#include <unistd.h>

FolderTrust TrustOfFolder(const std::string& strFolder, bool bFollowLink) {
    struct stat st {};
    const int nStatus =
        bFollowLink ? stat(strFolder.c_str(), &st) : sys::lstat(strFolder.c_str(), &st);
    if (nStatus != 0 || !S_ISDIR(st.st_mode))
        return FolderTrust::NoFolder;
    if (st.st_uid != geteuid())
        return FolderTrust::NotOwn;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 ? FolderTrust::Private
                                                   : FolderTrust::OthersMayWrite;
}

bool IsPrivateFolder(const std::string& strFolder) {
    // Not followed: a link planted under the name must not lead us elsewhere.
    return TrustOfFolder(strFolder, false) == FolderTrust::Private;
}

bool MakePrivateFolder(const std::string& strFolder) {
    // What stands in the way shows in the check.
    MakeFoldersOf(strFolder + "/");
    return IsPrivateFolder(strFolder);
}
