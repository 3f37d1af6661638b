#include "platform/system/files/Profile.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/files/ProfileText.h"
#include "platform/system/files/WholeFile.h"
#include "platform/system/text/PathFolder.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

std::optional<std::string> ReadValue(const char* section, const char* key, const char* path) {
    if (!section || !key || !path)
        return std::nullopt;
    std::string text;
    if (ReadWholeFile(path, text) != FileRead::Read)
        return std::nullopt;
    return FindProfileValue(text, section, key);
}

// Whether the link at `link`, whose status is `status`, may lead a write of
// this user's: it is the user's own, or it lies in a folder that nobody else
// may write into (owned by the user or root, no write bit for group or
// others), so that the user or root put it there. Anywhere else another user
// could have planted it to send the settings into a file of this user's (the
// kernel guards only sticky folders so, and only links it follows itself).
bool MayFollowLink(const std::string& link, const struct stat& status) {
    if (status.st_uid == geteuid())
        return true;
    const std::string folderPath = FolderOf(link);
    struct stat folder {};
    return stat(folderPath.empty() ? "." : folderPath.c_str(), &folder) == 0 &&
           (folder.st_uid == geteuid() || folder.st_uid == 0) &&
           (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The file that a write replaces: `path` itself or, when that is a symbolic
// link, the file at the end of its links, so that a link (a dotfiles set-up
// keeps the real file elsewhere) stays a link and its target gets the values.
// `bExists` tells whether that file is there. False, errno set, for a path
// that cannot be looked at, links without end (ELOOP), or a link that
// another user may have planted (EPERM, MayFollowLink).
bool ResolveLinks(const char* path, std::string& target, bool& bExists) {
    target = path;
    bExists = false;
    for (int nHop = 0; nHop < 40; ++nHop) {
        struct stat status {};
        if (sys::lstat(target.c_str(), &status) != 0)
            return errno == ENOENT; // a missing file, or a link's missing target, is made
        if (!S_ISLNK(status.st_mode)) {
            bExists = true;
            return true;
        }
        if (!MayFollowLink(target, status)) {
            errno = EPERM;
            return false;
        }
        std::string link;
        if (!ReadLinkTarget(target.c_str(), link))
            return false;
        if (link.empty() || link.front() != '/')
            link.insert(0, FolderPartOf(target));
        target = std::move(link);
    }
    errno = ELOOP;
    return false;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The one temporary file of a settings file, open and locked. Its writer holds
// the lock from the file's creation to its rename, so two copies of the program
// that write at once take turns, and a temporary that nobody holds is a killed
// writer's leftover: it is removed and made afresh. A kill thus leaves at most
// this one file, and the next write takes it away.
int TakeTemporary(const std::string& tempPath, mode_t mode) {
    for (int nTry = 0; nTry < 100; ++nTry) {
        bool bCreated = true;
        int fd = RetryOnInterrupt([&] {
            return sys::open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             mode);
        });
        if (fd < 0 && errno == EEXIST) {
            bCreated = false;
            fd = RetryOnInterrupt(
                [&] { return sys::open(tempPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC); });
            if (fd < 0 && errno == ENOENT)
                continue; // its writer has just renamed or removed it
        }
        if (fd < 0)
            return -1;
        if (RetryOnInterrupt([&] { return sys::flock(fd, LOCK_EX); }) != 0) {
            int nErrno = errno;
            if (bCreated)
                sys::unlink(tempPath.c_str());
            sys::close(fd);
            errno = nErrno;
            return -1;
        }
        // The name may have gone to another file while this waited for the lock.
        struct stat held {
        }, named{};
        bool bStillNamed = sys::fstat(fd, &held) == 0 &&
                           sys::lstat(tempPath.c_str(), &named) == 0 && SameFile(held, named);
        if (bStillNamed && bCreated)
            return fd;
        if (bStillNamed)
            sys::unlink(tempPath.c_str());
        sys::close(fd);
    }
    errno = EBUSY;
    return -1;
}

// Sets the entries in the file at `path`, in turn, and puts the result in its
// place in one rename, so that a reader or a crash finds either the old file or the new one,
// whole. The file is read only once the temporary's lock is held: a second
// writer waits for this one's rename and then reads what it wrote, so two
// copies that save at once each keep the other's change. The new file keeps
// the old one's permission bits, or gets 0666 less the umask.
// On failure errno tells the first thing that failed.
bool UpdateFile(const std::string& path, bool bExists, const std::vector<ProfileEntry>& entries) {
    const std::string tempPath = path + ".tmp";
    // Kept bits may be narrower than the umask's, so the temporary of a file
    // that exists starts private.
    int fd = TakeTemporary(tempPath, bExists ? 0600 : 0666);
    if (fd < 0)
        return false;
    // The lock lives as long as any descriptor of the open file: this second one
    // keeps it past the checked close below, until the rename is done.
    int holdFd = sys::dup(fd);
    std::string text;
    mode_t mode = 0;
    FileRead read = holdFd >= 0 ? ReadWholeFile(path.c_str(), text, &mode) : FileRead::Failed;
    // A file that exists but cannot be read is never replaced: its other lines
    // would be lost. The rename needs only the folder's permission; a file that
    // the user made read-only keeps its values, as a write into it would fail.
    // Read-only is its mode, with no write bit for anyone: root passes every
    // access check, yet a file made read-only is meant to stay as it is.
    const bool bReadOnly = read == FileRead::Read && (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (bReadOnly)
        errno = EACCES;
    bool bDone = read != FileRead::Failed &&
                 (read == FileRead::Missing ||
                  (!bReadOnly && sys::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 &&
                   sys::fchmod(fd, mode) == 0));
    if (bDone) {
        for (const ProfileEntry& entry : entries)
            text = SetProfileValue(text, entry.section.c_str(), entry.key.c_str(),
                                   entry.value.c_str());
        bDone = RenameTemporaryOver(fd, tempPath, path, text, true);
    } else {
        int nErrno = errno;
        sys::close(fd);
        sys::unlink(tempPath.c_str());
        errno = nErrno;
    }
    int nErrno = errno;
    if (holdFd >= 0)
        sys::close(holdFd);
    errno = nErrno;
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
    if (!value || value->empty())
        return deflt;
    // As the first platform reads a number: blanks, a sign, then the digits
    // that follow, as many as there are ("3abc" is 3, "abc" 0), summed in 32
    // bits that wrap.
    std::size_t nAt = value->find_first_not_of(" \t");
    if (nAt == std::string::npos)
        return 0;
    const bool bNegative = (*value)[nAt] == '-';
    if ((*value)[nAt] == '-' || (*value)[nAt] == '+')
        ++nAt;
    std::uint32_t nValue = 0;
    for (; nAt < value->size() && (*value)[nAt] >= '0' && (*value)[nAt] <= '9'; ++nAt)
        nValue = nValue * 10 + static_cast<std::uint32_t>((*value)[nAt] - '0');
    return static_cast<int>(bNegative ? 0u - nValue : nValue);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path) {
    if (!section || !key || !value) {
        errno = EINVAL;
        return FALSE;
    }
    return WritePrivateProfileEntries({{section, key, value}}, path);
}

BOOL WritePrivateProfileEntries(const std::vector<ProfileEntry>& entries, const char* path) {
    std::vector<ProfileEntry> writable;
    for (const ProfileEntry& entry : entries)
        if (IsWritableProfileEntry(entry.section.c_str(), entry.key.c_str(), entry.value.c_str()))
            writable.push_back(entry);
    const bool bAllWritable = writable.size() == entries.size();
    if (!path || writable.empty()) {
        errno = EINVAL;
        return FALSE;
    }
    std::string target;
    bool bExists = false;
    if (!ResolveLinks(path, target, bExists) || !UpdateFile(target, bExists, writable))
        return FALSE;
    if (!bAllWritable) {
        errno = EINVAL;
        return FALSE;
    }
    return TRUE;
}
