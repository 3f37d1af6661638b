#pragma once
// A folder of a test tree on another file system than the tree itself.

#include "support/TempTree.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>

inline dev_t DeviceOf(const std::string& strPath) {
    struct stat status {};
    return ::stat(strPath.c_str(), &status) == 0 ? status.st_dev : 0;
}

// A folder of the tree on another file system: a tmpfs mounted there where the
// process may mount, otherwise a link to a folder in /dev/shm, which the walk
// enters as a folder all the same. Empty when neither gives another device.
class COtherFileSystem {
  public:
    COtherFileSystem(const CTempTree& tree, const std::string& strRelative) {
        std::string strPath = tree.Path(strRelative);
        tree.Folder(strRelative);
        if (::mount("velbrina-test", strPath.c_str(), "tmpfs", 0, "size=1m") == 0) {
            m_strMounted = strPath;
        } else {
            std::filesystem::remove(strPath);
            std::string strShm = "/dev/shm/velbrina-other-XXXXXX";
            if (::mkdtemp(strShm.data())) {
                m_strShm = strShm;
                tree.Link(strRelative, m_strShm);
            }
        }
        m_bOther = DeviceOf(strPath) != DeviceOf(tree.Root());
    }
    ~COtherFileSystem() {
        if (!m_strMounted.empty())
            ::umount2(m_strMounted.c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!m_strShm.empty())
            std::filesystem::remove_all(m_strShm, ignored);
    }
    COtherFileSystem(const COtherFileSystem&) = delete;
    COtherFileSystem& operator=(const COtherFileSystem&) = delete;

    bool IsOther() const { return m_bOther; }

  private:
    std::string m_strMounted;
    std::string m_strShm;
    bool m_bOther = false;
};
