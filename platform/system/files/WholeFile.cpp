#include "platform/system/files/WholeFile.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/text/PathFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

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

// The last bytes of start that are compared where the file is still the one
// that start was read from: a piece of what was read last, enough to tell a
// file written anew that came by the same identity.
constexpr std::size_t SAME_FILE_CHECK = 4096;

// At most nMax bytes from the file's start, those of start first: compared
// with it, and only the bytes after it kept in text, until one differs
// (*pBegins false). start is empty for a plain read. Where the file is
// pStartFrom, at least as long as start, only start's last SAME_FILE_CHECK
// bytes are read and compared.
FileRead ReadFile(const char* pszPath, std::size_t nMax, std::string& text, mode_t* pMode,
                  std::string_view start = {}, bool* pBegins = nullptr, std::size_t nRoom = 0,
                  int nOpenFlags = 0, FileIdentity* pFound = nullptr,
                  const FileIdentity* pStartFrom = nullptr) {
    text.clear();
    if (pBegins)
        *pBegins = false;
    // Without O_NONBLOCK a FIFO in the file's place would hold the open until a
    // writer came; the status read then turns it away with every other kind of
    // file that is not a plain one.
    int fd = RetryOnInterrupt([&] {
        return sys::open(pszPath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | nOpenFlags);
    });
    if (fd < 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    struct stat status {};
    bool bRead = sys::fstat(fd, &status) == 0;
    if (bRead && !S_ISREG(status.st_mode)) {
        bRead = false;
        errno = EINVAL;
    }
    if (pMode)
        *pMode = status.st_mode & 07777;
    const FileIdentity found{status.st_dev, status.st_ino};
    if (pFound)
        *pFound = found;
    const auto nSize = static_cast<std::size_t>(status.st_size);
    bool bBegins = nSize >= start.size();
    if (bRead && bBegins)
        text.reserve(std::min(nMax, nSize) - std::min(nSize, start.size()) + nRoom);
    char buffer[65536];
    // The bytes of start compared so far (or known to be there), then the
    // bytes kept.
    std::size_t nCompared = 0;
    if (bRead && bBegins && pStartFrom && *pStartFrom == found && start.size() > SAME_FILE_CHECK &&
        nMax >= start.size()) {
        const auto nSkip = static_cast<off_t>(start.size() - SAME_FILE_CHECK);
        if (::lseek(fd, nSkip, SEEK_SET) == nSkip)
            nCompared = static_cast<std::size_t>(nSkip);
    }
    while (bRead && bBegins && nCompared + text.size() < nMax) {
        const std::size_t nWant = std::min(sizeof buffer, nMax - nCompared - text.size());
        ssize_t nRead = RetryOnInterrupt([&] { return sys::read(fd, buffer, nWant); });
        if (nRead < 0) {
            bRead = false;
            break;
        }
        if (nRead == 0)
            break;
        std::string_view got(buffer, static_cast<std::size_t>(nRead));
        const std::size_t nSame = std::min(got.size(), start.size() - nCompared);
        bBegins = got.substr(0, nSame) == start.substr(nCompared, nSame);
        nCompared += nSame;
        if (bBegins)
            text.append(got.substr(nSame));
    }
    // A file that stopped short of start, as it shrank meanwhile, does not
    // begin with it either.
    bBegins = bRead && bBegins && nCompared == start.size();
    if (!bBegins)
        text.clear();
    if (pBegins)
        *pBegins = bBegins;
    // Nothing was written through this descriptor, so its close has nothing to
    // report; the reason of a failed read stays in errno.
    int nErrno = errno;
    sys::close(fd);
    errno = nErrno;
    return bRead ? FileRead::Read : FileRead::Failed;
}

} // namespace

bool MakeFoldersOf(const std::string& strPath) {
    const std::string strFolder = FolderOf(strPath);
    return strFolder.empty() || strFolder == "/" || MakeFolders(strFolder);
}

FileRead ReadWholeFile(const char* pszPath, std::string& text, mode_t* pMode) {
    return ReadFile(pszPath, SIZE_MAX, text, pMode);
}

FileRead ReadWholeFileNotLinked(const char* pszPath, std::string& text) {
    return ReadFile(pszPath, SIZE_MAX, text, nullptr, {}, nullptr, 0, O_NOFOLLOW);
}

FileRead ReadWholeFileWithRoom(const char* pszPath, std::size_t nRoom, std::string& text,
                               FileIdentity* pFound) {
    return ReadFile(pszPath, SIZE_MAX, text, nullptr, {}, nullptr, nRoom, O_NOFOLLOW, pFound);
}

FileRead ReadFileStart(const char* pszPath, std::size_t nBytes, std::string& text) {
    return ReadFile(pszPath, nBytes, text, nullptr, {}, nullptr, 0, O_NOFOLLOW);
}

FileRead ReadFileAfter(const char* pszPath, std::string_view start, std::string& rest,
                       bool& bBegins, FileIdentity* pFound, const FileIdentity* pStartFrom) {
    return ReadFile(pszPath, SIZE_MAX, rest, nullptr, start, &bBegins, 0, O_NOFOLLOW, pFound,
                    pStartFrom);
}

bool RenameTemporaryOver(int fd, const std::string& tempPath, const std::string& path,
                         const std::string& data, bool bFlush) {
    bool bDone = WriteAll(fd, data.data(), data.size()) && (!bFlush || sys::fsync(fd) == 0);
    int nErrno = errno;
    // Checked: some file systems report a failed write only at close.
    if (sys::close(fd) != 0 && bDone) {
        bDone = false;
        nErrno = errno;
    }
    if (bDone && sys::rename(tempPath.c_str(), path.c_str()) != 0) {
        bDone = false;
        nErrno = errno;
    }
    if (!bDone)
        sys::unlink(tempPath.c_str());
    errno = nErrno;
    return bDone;
}
