#include "platform/system/listing/FolderTreeShape.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/files/WholeFile.h"

#include <cstddef>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr const char* MOUNTS = "/proc/self/mountinfo";

// The file systems known to keep folders a tree, with a folder's inode number
// in its parent's listing. Others may not: btrfs gives each subvolume a device
// of its own without a mount, overlayfs lists the inode numbers of its layers,
// and a FUSE or network file system gives whatever its server says.
bool KeepsFoldersATree(int nFolder) {
    struct statfs system {};
    if (fstatfs(nFolder, &system) != 0)
        return false;
    switch (static_cast<unsigned long>(system.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4 alike
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// A mount point as mountinfo gives it: blanks, tabs, line breaks and
// backslashes as three octal digits after a backslash.
std::string Unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// Whether a mount point lies below strFolder (an absolute path without links).
bool AnyMountBelow(const std::string& strFolder) {
    std::string mounts;
    if (ReadWholeFile(MOUNTS, mounts) != FileRead::Read)
        return true;
    const std::string strPrefix = strFolder == "/" ? "/" : strFolder + '/';
    for (std::size_t nLine = 0; nLine < mounts.size();) {
        std::size_t nEnd = mounts.find('\n', nLine);
        if (nEnd == std::string::npos)
            nEnd = mounts.size();
        std::string_view line(mounts.data() + nLine, nEnd - nLine);
        nLine = nEnd + 1;
        // The fifth field, after the mount's id, its parent's, the device and
        // the root of the mount within its file system.
        std::size_t nField = 0;
        for (int i = 0; i < 4 && nField != std::string_view::npos; ++i) {
            nField = line.find(' ', nField);
            if (nField != std::string_view::npos)
                ++nField;
        }
        if (nField == std::string_view::npos)
            return true;
        std::string strPoint = Unescaped(line.substr(nField, line.find(' ', nField) - nField));
        if (strPoint.size() > strPrefix.size() &&
            strPoint.compare(0, strPrefix.size(), strPrefix) == 0)
            return true;
    }
    return false;
}

} // namespace

bool HoldsPlainTree(int nFolder) {
    if (!KeepsFoldersATree(nFolder))
        return false;
    // Where the open folder is, links resolved, as the mounts name places.
    std::string strFolder;
    if (!ReadLinkTarget(("/proc/self/fd/" + std::to_string(nFolder)).c_str(), strFolder) ||
        strFolder.empty() || strFolder[0] != '/')
        return false;
    return !AnyMountBelow(strFolder);
}

CMountWatch::CMountWatch()
    : m_nMounts(sys::open(MOUNTS, O_RDONLY | O_CLOEXEC)), m_bChanged(m_nMounts < 0) {}

CMountWatch::~CMountWatch() {
    if (m_nMounts >= 0)
        sys::close(m_nMounts);
}

bool CMountWatch::Changed() {
    if (m_bChanged)
        return true;
    // The mounts file reports every change of the mounts since it was opened
    // as an exceptional condition.
    pollfd mounts{m_nMounts, POLLPRI, 0};
    if (poll(&mounts, 1, 0) != 0)
        m_bChanged = true;
    return m_bChanged;
}
