// Whether a folder holds a plain tree: the file system's kind and the mounts
// below it decide, and a mount made later is noticed. Mounts are made in a
// child process with a mount namespace of its own, so that nothing outside the
// test sees them; without the right to make one (no root) those cases skip.
#include "platform/system/listing/FolderTreeShape.h"
#include "support/OwnMounts.h"
#include "support/TempTree.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>

namespace {

int OpenFolder(const std::string& strPath) {
    return open(strPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool PlainTreeAt(const std::string& strPath) {
    int nFolder = OpenFolder(strPath);
    EXPECT_GE(nFolder, 0) << strPath;
    bool bPlain = ::HoldsPlainTree(nFolder);
    close(nFolder);
    return bPlain;
}

// A tmpfs at strAt: the tree then lies on a file system known to keep folders
// a tree, whatever the temporary folder's is.
bool MountTmpfs(const std::string& strAt) {
    return mount("velbrina-test", strAt.c_str(), "tmpfs", 0, "size=1m") == 0;
}

TEST(folder_tree_shape_test, the_kind_of_file_system_and_the_mounts_below_decide) {
    CTempTree tree;
    struct Row {
        const char* pszWhy;
        const char* pszMountAt; // below the tree, or null
        const char* pszAsked;
        bool bPlain;
    } rows[] = {
        {"tmpfs, nothing mounted below", nullptr, "top", true},
        {"a mount in a folder below", "top/sub/deeper", "top", false},
        {"a mount right below", "top/sub", "top", false},
        {"a mount beside, not below", "beside", "top", true},
        {"the mount point itself, nothing below it", "top/sub", "top/sub", true},
    };
    for (const Row& row : rows) {
        int nStatus = InOwnMounts([&] {
            std::error_code error;
            if (!MountTmpfs(tree.Root()) ||
                !std::filesystem::create_directories(tree.Path("top/sub/deeper"), error) ||
                !std::filesystem::create_directories(tree.Path("beside"), error) ||
                (row.pszMountAt && !MountTmpfs(tree.Path(row.pszMountAt))))
                return false;
            return PlainTreeAt(tree.Path(row.pszAsked)) == row.bPlain;
        });
        if (nStatus == NO_OWN_MOUNTS)
            GTEST_SKIP() << "no mount namespace of our own (not root?)";
        EXPECT_EQ(nStatus, 0) << row.pszWhy;
    }
}

TEST(folder_tree_shape_test, a_file_system_that_may_name_a_folder_twice_holds_none) {
    // The kernel's own view of processes is no plain tree of folders.
    EXPECT_FALSE(PlainTreeAt("/proc"));
    EXPECT_FALSE(PlainTreeAt("/proc/self"));
}

TEST(folder_tree_shape_test, a_mount_made_after_the_watch_began_is_noticed) {
    CTempTree tree;
    tree.Folder("later");
    int nStatus = InOwnMounts([&] {
        CMountWatch watch;
        if (watch.Changed())
            return false;
        if (!MountTmpfs(tree.Path("later")))
            return false;
        return watch.Changed() && watch.Changed();
    });
    if (nStatus == NO_OWN_MOUNTS)
        GTEST_SKIP() << "no mount namespace of our own (not root?)";
    EXPECT_EQ(nStatus, 0);
}

} // namespace
