#include "platform/system/StateFile.h"

#include "platform/system/SystemCall.h"
#include "platform/system/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsAbsolute(const char* pszPath) {
    return pszPath && pszPath[0] == '/';
}

} // namespace

std::string GetStateFolder() {
    const char* pszState = std::getenv("XDG_STATE_HOME");
    if (IsAbsolute(pszState))
        return std::string(pszState) + "/velbrina";
    const char* pszHome = std::getenv("HOME");
    if (IsAbsolute(pszHome))
        return std::string(pszHome) + "/.local/state/velbrina";
    return std::string();
}

bool ReplaceStateFile(const std::string& strPath, const std::string& strText) {
    if (!MakeFoldersOf(strPath))
        return false;
    // One temporary name per file, so that a write cut short by a kill leaves
    // at most one leftover, which the next write takes over.
    const std::string strTemp = strPath + ".tmp";
    sys::unlink(strTemp.c_str());
    int fd = RetryOnInterrupt([&] {
        return sys::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                         0600);
    });
    if (fd < 0)
        return false;
    // No flush: the rename alone keeps a reader or a killed process from ever
    // seeing half a file, and these files are rewritten on every draw, where a
    // flush to the disk would cost more than the rest of the draw. A power
    // cut may still lose the last writes, or on some file systems leave an
    // empty file, which its reader takes for a damaged one.
    return RenameTemporaryOver(fd, strTemp, strPath, strText, false);
}

bool SetStateFileAside(const std::string& strPath) {
    return sys::rename(strPath.c_str(), (strPath + ".damaged").c_str()) == 0;
}

bool CStateFileLock::Take(const std::string& strPath) {
    Release();
    return MakeFoldersOf(strPath) && Lock(strPath + ".lock", true);
}
