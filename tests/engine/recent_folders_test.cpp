// The recent folders' file: newest first, ten at most, one entry for every
// spelling of a folder, any name read back byte for byte, missing folders
// kept, and nothing read from or written through a file that another user
// could have planted.
#include "engine/RecentFolders.h"
#include "platform/system/files/StateFile.h"
#include "support/OtherUser.h"
#include "support/TempTree.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Folders = std::vector<std::string>;

class recent_folders_test : public ::testing::Test {
  protected:
    // The file in a private state folder of the test's own.
    std::string File() const { return m_tree.Path("state/recent-folders"); }
    std::string Folder(const std::string& strName) const {
        m_tree.Folder(strName);
        return m_tree.Path(strName);
    }
    void Record(const Folders& folders) const {
        for (const std::string& strFolder : folders)
            EXPECT_TRUE(RecordRecentFolder(File(), strFolder)) << strFolder;
    }

    CTempTree m_tree;
};

TEST_F(recent_folders_test, newest_first_ten_at_most_one_entry_per_folder) {
    Folders made;
    for (int i = 0; i < 12; ++i)
        made.push_back(Folder(std::string("f").append(std::to_string(i))));
    Record(made);
    // Other spellings of a folder met before: it moves to the front, once.
    Record({m_tree.Root() + "/./f5/", m_tree.Root() + "//f9/../f9"});
    const Folders expected = {made[9], made[5], made[11], made[10], made[8],
                              made[7], made[6], made[4],  made[3],  made[2]};
    EXPECT_EQ(ReadRecentFolders(File()), expected);
    ASSERT_TRUE(RecordRecentFolder(File(), made[0]));
    EXPECT_EQ(ReadRecentFolders(File()).front(), made[0]);
    EXPECT_EQ(ReadRecentFolders(File()).size(), RECENT_FOLDERS_KEPT);
}

// A folder on a disk unplugged for now is back with the disk.
TEST_F(recent_folders_test, a_missing_folder_is_kept) {
    const std::string strGone = Folder("gone");
    const std::string strKept = Folder("kept");
    Record({strGone, strKept});
    ASSERT_EQ(::rmdir(strGone.c_str()), 0);
    EXPECT_EQ(ReadRecentFolders(File()), (Folders{strKept, strGone}));
}

TEST_F(recent_folders_test, any_name_reads_back_as_written) {
    const Folders names = {
        "line\nbreak", "bytes \xff\xfe not UTF-8", " blanks ", "quotes \"'`", "$(touch run)",
        "-x",          "\xe3\x81\x8f\xe3\x81\x98"};
    Folders made;
    for (const std::string& strName : names)
        made.insert(made.begin(), Folder(strName));
    Record(Folders(made.rbegin(), made.rend()));
    EXPECT_EQ(ReadRecentFolders(File()), made);
}

// What this program never writes is never offered: a cut-short last entry,
// a relative or unnormal path, a repeated one; a file of another kind is set
// aside before a new one is begun.
TEST_F(recent_folders_test, only_what_the_program_writes_is_read) {
    const std::string strA = Folder("a");
    const std::string strB = Folder("b");
    struct Row {
        const char* pszName;
        std::string strBytes;
        Folders expected;
    };
    const std::string strHead = "velbrina recent folders 1\n";
    const Row rows[] = {
        {"cut short", strHead + strA + '\0' + strB, {strA}},
        {"relative and unnormal",
         strHead + "a" + '\0' + strA + "/" + '\0' + strA + "/../b" + '\0' + strB + '\0',
         {strB}},
        {"repeated", strHead + strA + '\0' + strA + '\0' + strB + '\0', {strA, strB}},
        {"empty", "", {}},
        {"another kind", strA + '\0', {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        m_tree.File("state/recent-folders", row.strBytes);
        ::chmod(m_tree.Path("state").c_str(), 0700);
        EXPECT_EQ(ReadRecentFolders(File()), row.expected);
    }
    ASSERT_TRUE(RecordRecentFolder(File(), strB));
    EXPECT_EQ(ReadRecentFolders(File()), (Folders{strB}));
    EXPECT_EQ(m_tree.Contents("state/recent-folders.damaged"), strA + '\0');
}

// Another user who could plant a link or write into the state folder must not
// choose what is offered, nor have a write go through to a file of theirs.
TEST_F(recent_folders_test, a_planted_link_or_an_open_folder_is_refused) {
    const std::string strA = Folder("a");
    const std::string strTheirs = "velbrina recent folders 1\n" + strA + '\0';
    struct Row {
        const char* pszName;
        void (*plant)(const CTempTree&, const std::string&);
        const char* pszTheirs; // the file they made
        bool bRecorded;        // after it, the file is the program's own
        bool bOtherUser = false;
    };
    const Row rows[] = {
        {"the file a link to another's",
         [](const CTempTree& t, const std::string& s) {
             t.File("theirs", s);
             t.Folder("state");
             t.Link("state/recent-folders", t.Path("theirs"));
         },
         "theirs", true},
        {"the folder open to all",
         [](const CTempTree& t, const std::string& s) {
             t.File("state/recent-folders", s);
             ::chmod(t.Path("state").c_str(), 0777);
         },
         "state/recent-folders", false},
        {"the folder another user's",
         [](const CTempTree& t, const std::string& s) {
             t.File("state/recent-folders", s);
             ::chmod(t.Path("state").c_str(), 0700);
             ASSERT_EQ(::chown(t.Path("state").c_str(), OTHER_UID, OTHER_GID), 0);
         },
         "state/recent-folders", false, true},
        {"the folder a link",
         [](const CTempTree& t, const std::string& s) {
             t.File("elsewhere/recent-folders", s);
             ::chmod(t.Path("elsewhere").c_str(), 0700);
             t.Link("state", t.Path("elsewhere"));
         },
         "elsewhere/recent-folders", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        // Only root can give a folder to another user.
        if (row.bOtherUser && ::geteuid() != 0)
            continue;
        CTempTree tree;
        const std::string strFile = tree.Path("state/recent-folders");
        row.plant(tree, strTheirs);
        EXPECT_EQ(ReadRecentFolders(strFile), Folders{});
        EXPECT_EQ(RecordRecentFolder(strFile, strA), row.bRecorded);
        EXPECT_EQ(tree.Contents(row.pszTheirs), strTheirs) << "their file is as they left it";
        EXPECT_EQ(ReadRecentFolders(strFile), row.bRecorded ? Folders{strA} : Folders{});
    }
}

// The window records on its own thread, which never waits on a lock.
TEST_F(recent_folders_test, a_held_lock_makes_the_record_fail_at_once) {
    const std::string strA = Folder("a");
    Record({strA});
    CStateFileLock other;
    ASSERT_EQ(other.Take(File()), CStateFileLock::Taken::Held);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RecordRecentFolder(File(), Folder("b")));
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(CStateFileLock::LOCK_WAIT_MS / 2));
    EXPECT_EQ(ReadRecentFolders(File()), Folders{strA});
}

} // namespace
