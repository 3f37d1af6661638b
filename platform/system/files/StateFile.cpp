#include "platform/system/files/StateFile.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/files/PrivateFolder.h"
#include "platform/system/files/WholeFile.h"
#include "platform/system/process/Clock.h"
#include "platform/system/process/Sleep.h"
#include "platform/system/text/PathFolder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderTrust StateFolderTrust(const std::string& strPath) {
    const std::string strFolder = FolderOf(strPath);
    return TrustOfFolder(strFolder.empty() ? "." : strFolder, true);
}

bool ReplaceStateFile(const std::string& strPath, const std::string& strText,
                      FileIdentity* pWritten) {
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
    struct stat status {};
    if (pWritten && sys::fstat(fd, &status) == 0)
        *pWritten = {status.st_dev, status.st_ino};
    // No flush: the rename alone keeps a reader or a killed process from ever
    // seeing half a file, and these files are rewritten on every draw, where a
    // flush to the disk would cost more than the rest of the draw. A power
    // cut may still lose the last writes, or on some file systems leave an
    // empty file, which its reader takes for a damaged one.
    return RenameTemporaryOver(fd, strTemp, strPath, strText, false);
}

FileRead ReadStateFile(const std::string& strPath, std::string& text) {
    text.clear();
    const std::string strFolder = FolderOf(strPath);
    if (!IsPrivateFolder(strFolder)) {
        struct stat status {};
        if (sys::lstat(strFolder.c_str(), &status) != 0 && errno == ENOENT)
            return FileRead::Missing;
        errno = EPERM;
        return FileRead::Failed;
    }
    return ReadWholeFileNotLinked(strPath.c_str(), text);
}

bool AppendToStateFile(const std::string& strPath, const std::string& strText,
                       const FileIdentity& expected) {
    int fd = RetryOnInterrupt([&] {
        return sys::open(strPath.c_str(),
                         O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    });
    if (fd < 0)
        return false;
    struct stat status {};
    bool bDone = sys::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (bDone && FileIdentity{status.st_dev, status.st_ino} != expected) {
        bDone = false;
        errno = ESTALE;
    }
    // The lock's holders are the file's only writers: its length stays until
    // this write.
    if (bDone && !WriteAll(fd, strText.data(), strText.size())) {
        bDone = false;
        const int nErrno = errno;
        sys::ftruncate(fd, status.st_size);
        errno = nErrno;
    }
    int nErrno = errno;
    // Checked: some file systems report a failed write only at close.
    if (sys::close(fd) != 0 && bDone) {
        bDone = false;
        nErrno = errno;
    }
    errno = nErrno;
    return bDone;
}

bool IsNoStateFile(const std::string& strPath) {
    struct stat status {};
    return sys::lstat(strPath.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::string SetStateFileAside(const std::string& strPath) {
    for (int nTry = 1; nTry <= 1000; ++nTry) {
        std::string strAside = strPath + ".damaged";
        if (nTry > 1) {
            // Appended in two steps: gcc 12 warns of an overlap, falsely, on
            // a character text joined to a temporary string.
            strAside += '.';
            strAside += std::to_string(nTry);
        }
        // A rename that never replaces: a link under the new name first, which
        // fails when the name is taken, then the old name goes.
        if (sys::link(strPath.c_str(), strAside.c_str()) == 0) {
            if (sys::unlink(strPath.c_str()) == 0)
                return strAside;
            sys::unlink(strAside.c_str());
            return {};
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

CStateFileLock::Taken CStateFileLock::Take(const std::string& strPath,
                                           const std::atomic<std::uint8_t>* pStop) {
    Release();
    m_folder = FolderTrust::NoFolder;
    if (!MakeFoldersOf(strPath))
        return Taken::Failed;
    // Anyone who may write into the folder could plant a link under the
    // file's name or hold its lock for ever.
    m_folder = StateFolderTrust(strPath);
    if (m_folder != FolderTrust::Private) {
        errno = EPERM;
        return Taken::Refused;
    }
    constexpr unsigned POLL_MS = 10;
    // Timed by the clock, not by the sleeps asked for: on a busy machine a
    // sleep and a try take longer than that, and the wait must not grow with them.
    const DWORD dwStart = timeGetTime();
    for (;;) {
        if (Lock(strPath + ".lock", false))
            return Taken::Held;
        if (errno != EWOULDBLOCK)
            return Taken::Failed;
        if (timeGetTime() - dwStart >= LOCK_WAIT_MS ||
            (pStop && pStop->load(std::memory_order_relaxed)))
            return Taken::Busy;
        Sleep(POLL_MS);
    }
}
