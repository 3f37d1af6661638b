#include "platform/system/ClipboardLock.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// $XDG_RUNTIME_DIR when it names a folder; empty otherwise.
std::string RuntimeFolder() {
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (pszRuntime && *pszRuntime == '/' && stat(pszRuntime, &st) == 0 && S_ISDIR(st.st_mode))
        return pszRuntime;
    return {};
}

} // namespace

std::string ClipboardLockPath() {
    const char* pszDisplay = std::getenv("WAYLAND_DISPLAY");
    if (!pszDisplay || !*pszDisplay)
        pszDisplay = std::getenv("DISPLAY");
    std::string strDisplay = pszDisplay && *pszDisplay ? pszDisplay : "none";
    // WAYLAND_DISPLAY may be a path of its own.
    for (char& c : strDisplay)
        if (c == '/')
            c = '_';

    std::string strFolder = RuntimeFolder();
    if (strFolder.empty())
        strFolder = "/tmp/velbrina-" + std::to_string(getuid());
    return strFolder + "/velbrina-clipboard-" + strDisplay + ".lock";
}

bool MakePrivateFolder(const std::string& strFolder) {
    if (mkdir(strFolder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat: a link planted under the name must not lead us elsewhere.
    struct stat st {};
    return lstat(strFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool CClipboardLock::TryAcquire() {
    if (IsHeld())
        return false;
    const std::string strPath = ClipboardLockPath();
    // In /tmp anyone may make a name first: a lock file another user made there
    // could be held by them for ever, so the lock goes into a folder of our own.
    if (RuntimeFolder().empty() && !MakePrivateFolder(strPath.substr(0, strPath.rfind('/'))))
        return false;
    return Lock(strPath, false);
}
