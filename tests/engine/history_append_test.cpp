// A draw's records added to the history: only to the file that the draw read,
// and all of them or none.
#include "engine/DrawHistory.h"
#include "support/OwnMounts.h"
#include "support/TempTree.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t KEY = 11;
constexpr std::size_t RECORD_SIZE = 24;

// A new history holding the draws of files.
bool MakeHistory(const std::string& strPath, std::uint64_t nFiles) {
    CDrawHistory history(strPath);
    if (history.Load() != HistoryLoad::Kept)
        return false;
    for (std::uint64_t nFile = 1; nFile <= nFiles; ++nFile)
        history.Add(KEY, nFile);
    return history.Save();
}

std::size_t DrawnIn(const std::string& strPath) {
    CDrawHistory history(strPath);
    history.Load();
    return history.Drawn(KEY).size();
}

// Whatever stands under the history's name when the draw saves, other than
// the file it read under the lock, gets nothing: a link to another of the
// user's files used to receive the records.
TEST(history_append_test, records_go_only_to_the_file_read) {
    struct Row {
        const char* pszName;
        bool bLink; // else another file renamed over the history
    } rows[] = {
        {"a link to another file", true},
        {"another history renamed over it", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        CTempTree tree;
        const std::string strPath = tree.Path("draw-history");
        ASSERT_TRUE(MakeHistory(strPath, 1));
        const std::string strOther =
            row.bLink ? std::string("export PATH\n") : tree.Contents("draw-history");
        tree.File("other", strOther);
        CDrawHistory history(strPath);
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        history.Add(KEY, 2);
        ASSERT_EQ(std::remove(strPath.c_str()), 0);
        if (row.bLink)
            tree.Link("draw-history", tree.Path("other"));
        else
            ASSERT_EQ(std::rename(tree.Path("other").c_str(), strPath.c_str()), 0);
        EXPECT_FALSE(history.Save());
        EXPECT_EQ(tree.Contents(row.bLink ? "other" : "draw-history"), strOther);
        EXPECT_EQ(std::filesystem::is_symlink(strPath), row.bLink);
    }
}

// Fills the file system at strFolder: what is left is the room in the last
// block of each file already there.
bool FillFileSystem(const std::string& strFolder) {
    int fd = ::open((strFolder + "/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool bFull = errno == ENOSPC;
    ::close(fd);
    return bFull;
}

// A disk that filled during the append used to keep one whole record and a
// piece, while the draw said that the history could not be saved: the next
// draw left out a file that the history had never been told of.
TEST(history_append_test, an_append_that_fills_the_disk_leaves_the_file_as_it_was) {
    CTempTree tree;
    tree.Folder("disk");
    const int nResult = InOwnMounts([&] {
        const std::string strDisk = tree.Path("disk");
        if (::mount("velbrina-test", strDisk.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            _exit(NO_OWN_MOUNTS);
        const std::string strPath = strDisk + "/draw-history";
        // Its first line and 168 records leave 40 bytes in its 4096-byte
        // block: room for one record of the two and part of the other.
        constexpr std::size_t nBefore = 168;
        if (!MakeHistory(strPath, nBefore) || !FillFileSystem(strDisk))
            return false;
        const auto nSize = std::filesystem::file_size(strPath);
        if (4096 - nSize <= RECORD_SIZE || 4096 - nSize >= 2 * RECORD_SIZE) {
            std::fprintf(stderr, "the history is %zu bytes\n", static_cast<std::size_t>(nSize));
            return false;
        }
        CDrawHistory history(strPath);
        if (history.Load() != HistoryLoad::Kept)
            return false;
        history.Add(KEY, nBefore + 1);
        history.Add(KEY, nBefore + 2);
        const bool bSaved = history.Save();
        history.Unlock();
        const auto nAfter = std::filesystem::file_size(strPath);
        const std::size_t nDrawn = DrawnIn(strPath);
        std::fprintf(stderr, "saved %d, %zu bytes before, %zu after, %zu drawn\n", bSaved,
                     static_cast<std::size_t>(nSize), static_cast<std::size_t>(nAfter), nDrawn);
        return !bSaved && nAfter == nSize && nDrawn == nBefore;
    });
    if (nResult == NO_OWN_MOUNTS)
        GTEST_SKIP() << "no mount namespace or tmpfs of our own to be had";
    EXPECT_EQ(nResult, 0);
}

} // namespace
