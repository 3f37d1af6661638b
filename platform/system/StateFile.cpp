#include "platform/system/StateFile.h"

#include "platform/system/SystemCall.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsAbsolute(const char* pszPath) {
    return pszPath && pszPath[0] == '/';
}

// Each missing folder of the path, from the top down; an existing one is
// taken as it is.
bool MakeFolders(const std::string& strFolder) {
    for (std::size_t nAt = 1; nAt <= strFolder.size(); ++nAt) {
        if (nAt < strFolder.size() && strFolder[nAt] != '/')
            continue;
        std::string strPart = strFolder.substr(0, nAt);
        if (mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat status {};
    return stat(strFolder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool MakeFoldersOf(const std::string& strPath) {
    std::size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos || nSlash == 0 || MakeFolders(strPath.substr(0, nSlash));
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

StateFileRead ReadStateFile(const std::string& strPath, std::string& strText) {
    strText.clear();
    int fd = RetryOnInterrupt([&] { return sys::open(strPath.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0)
        return errno == ENOENT ? StateFileRead::Missing : StateFileRead::Failed;
    bool bRead = true;
    char buffer[65536];
    for (;;) {
        ssize_t nRead = RetryOnInterrupt([&] { return sys::read(fd, buffer, sizeof buffer); });
        if (nRead <= 0) {
            bRead = nRead == 0;
            break;
        }
        strText.append(buffer, static_cast<std::size_t>(nRead));
    }
    // Nothing was written through this descriptor, so its close has nothing to report.
    sys::close(fd);
    return bRead ? StateFileRead::Read : StateFileRead::Failed;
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
    // No fsync: the rename alone keeps a reader or a killed process from ever
    // seeing half a file, and these files are rewritten on every draw, where a
    // flush to the disk would cost more than the rest of the draw. A power
    // cut may still lose the last writes, or on some file systems leave an
    // empty file, which its reader takes for a damaged one.
    bool bDone = WriteAll(fd, strText.data(), strText.size());
    // Checked: some file systems report a failed write only at close.
    if (sys::close(fd) != 0)
        bDone = false;
    if (bDone && sys::rename(strTemp.c_str(), strPath.c_str()) != 0)
        bDone = false;
    if (!bDone)
        sys::unlink(strTemp.c_str());
    return bDone;
}

bool SetStateFileAside(const std::string& strPath) {
    return sys::rename(strPath.c_str(), (strPath + ".damaged").c_str()) == 0;
}

bool CStateFileLock::Take(const std::string& strPath) {
    Release();
    if (!MakeFoldersOf(strPath))
        return false;
    const std::string strLock = strPath + ".lock";
    int fd = RetryOnInterrupt([&] {
        return sys::open(strLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    });
    if (fd < 0)
        return false;
    if (RetryOnInterrupt([&] { return sys::flock(fd, LOCK_EX); }) != 0) {
        int nErrno = errno;
        sys::close(fd);
        errno = nErrno;
        return false;
    }
    m_fd = fd;
    return true;
}

void CStateFileLock::Release() {
    // Closing the only descriptor of the open file releases its lock.
    if (m_fd >= 0)
        sys::close(m_fd);
    m_fd = -1;
}
