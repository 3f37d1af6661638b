#include "platform/system/Profile.h"

#include "platform/system/ProfileText.h"
#include "platform/system/SystemCall.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>
#include <unistd.h>

namespace {

enum class FileRead { Read, Missing, Failed };

// The whole file into `text`, and its permission bits into `mode`.
FileRead ReadWholeFile(const char* path, std::string& text, mode_t& mode) {
    text.clear();
    int fd = RetryOnInterrupt([&] { return sys::open(path, O_RDONLY | O_CLOEXEC); });
    if (fd < 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    struct stat status {};
    bool bRead = sys::fstat(fd, &status) == 0;
    mode = status.st_mode & 07777;
    char buffer[65536];
    while (bRead) {
        ssize_t nRead = RetryOnInterrupt([&] { return sys::read(fd, buffer, sizeof buffer); });
        if (nRead < 0)
            bRead = false;
        else if (nRead == 0)
            break;
        else
            text.append(buffer, static_cast<std::size_t>(nRead));
    }
    // Nothing was written through this descriptor, so its close has nothing to report.
    sys::close(fd);
    return bRead ? FileRead::Read : FileRead::Failed;
}

std::optional<std::string> ReadValue(const char* section, const char* key, const char* path) {
    if (!section || !key || !path)
        return std::nullopt;
    std::string text;
    mode_t mode = 0;
    if (ReadWholeFile(path, text, mode) != FileRead::Read)
        return std::nullopt;
    return FindProfileValue(text, section, key);
}

bool WriteAll(int fd, const std::string& data) {
    for (std::size_t nDone = 0; nDone < data.size();) {
        ssize_t nWritten = RetryOnInterrupt(
            [&] { return sys::write(fd, data.data() + nDone, data.size() - nDone); });
        if (nWritten <= 0)
            return false;
        nDone += static_cast<std::size_t>(nWritten);
    }
    return true;
}

// A new file of our own beside `path`, its name in `tempPath`. A name that is
// taken (another copy of the program writing, or a crash's leftover) is passed by.
int CreateTemporary(const char* path, mode_t mode, std::string& tempPath) {
    for (int nTry = 0; nTry < 100; ++nTry) {
        tempPath =
            std::string(path) + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(nTry);
        int fd = RetryOnInterrupt([&] {
            return sys::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        });
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Puts `data` in place of the file at `path` in one rename, so that a reader or
// a crash finds either the old file or the new one, whole. The new file keeps
// the old one's permission bits (`pKeepMode`), or gets 0666 less the umask.
bool ReplaceFile(const char* path, const std::string& data, const mode_t* pKeepMode) {
    std::string tempPath;
    // Kept bits may be narrower than the umask's, so the file starts private.
    int fd = CreateTemporary(path, pKeepMode ? 0600 : 0666, tempPath);
    if (fd < 0)
        return false;
    bool bDone = (!pKeepMode || sys::fchmod(fd, *pKeepMode) == 0) && WriteAll(fd, data) &&
                 sys::fsync(fd) == 0;
    // Checked: some file systems report a failed write only at close.
    if (sys::close(fd) != 0)
        bDone = false;
    if (bDone && sys::rename(tempPath.c_str(), path) != 0)
        bDone = false;
    if (!bDone)
        sys::unlink(tempPath.c_str());
    return bDone;
}

} // namespace

std::string GetPrivateProfileStringA(const char* section, const char* key, const char* deflt,
                                     const char* path) {
    std::optional<std::string> value = ReadValue(section, key, path);
    if (value)
        return *value;
    return deflt ? deflt : "";
}

int GetPrivateProfileIntA(const char* section, const char* key, int deflt, const char* path) {
    std::optional<std::string> value = ReadValue(section, key, path);
    if (!value)
        return deflt;
    // The whole value must be the number: "12abc", "+7", "- 7" or an empty value
    // take the default, as does a number outside the range of int.
    int nValue = 0;
    const char* pEnd = value->data() + value->size();
    auto [pStop, error] = std::from_chars(value->data(), pEnd, nValue);
    return error == std::errc() && pStop == pEnd && !value->empty() ? nValue : deflt;
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path) {
    if (!section || !key || !value || !path || !IsWritableProfileEntry(section, key, value))
        return FALSE;
    std::string text;
    mode_t mode = 0;
    FileRead read = ReadWholeFile(path, text, mode);
    // A file that exists but cannot be read is never replaced: its other lines would be lost.
    if (read == FileRead::Failed)
        return FALSE;
    std::string replacement = SetProfileValue(text, section, key, value);
    return ReplaceFile(path, replacement, read == FileRead::Read ? &mode : nullptr) ? TRUE : FALSE;
}
