// The history's file on its own: records added at its end, a last record cut
// short passed over, the text form of old read under today's keys, the file
// written again when records of ended rounds outweigh the others, draws taken
// back; and the folder spellings that make one search.
#include "engine/DrawHistory.h"
#include "engine/PathHash.h"
#include "engine/SearchKey.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t KEY = 11;
constexpr std::uint64_t OTHER = 12;

class draw_history_test : public ::testing::Test {
  protected:
    std::string Path() const { return m_tree.Path("draw-history"); }
    std::size_t Size() const { return std::filesystem::file_size(Path()); }

    // The history as a new Load finds it.
    std::vector<std::uint64_t> Drawn(std::uint64_t nKey, HistoryLoad expected = HistoryLoad::Kept) {
        CDrawHistory history(Path());
        EXPECT_EQ(history.Load(), expected);
        return history.Drawn(nKey);
    }
    void Add(std::uint64_t nKey, const std::vector<std::uint64_t>& files) {
        CDrawHistory history(Path());
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        for (std::uint64_t nFile : files)
            history.Add(nKey, nFile);
        ASSERT_TRUE(history.Save());
    }

    CTempTree m_tree;
};

TEST_F(draw_history_test, each_draw_adds_one_record_at_the_end) {
    Add(KEY, {1});
    const std::size_t nFirst = Size();
    const std::string strFirst = m_tree.Contents("draw-history");
    Add(OTHER, {2, 3});
    Add(KEY, {4});
    EXPECT_EQ(Size(), nFirst + 3 * 24);
    EXPECT_EQ(m_tree.Contents("draw-history").substr(0, nFirst), strFirst)
        << "what was there stays, byte for byte";
    EXPECT_EQ(Drawn(KEY), (std::vector<std::uint64_t>{1, 4}));
    EXPECT_EQ(Drawn(OTHER), (std::vector<std::uint64_t>{2, 3}));
}

// A kill or a full disk in the middle of an append leaves part of a record, or
// a power cut a record of zeros or of other bytes: passed over, never read as
// a draw or the end of a round, and gone once the file is next written.
TEST_F(draw_history_test, a_last_record_cut_short_is_passed_over) {
    Add(KEY, {1, 2});
    const std::string strWhole = m_tree.Contents("draw-history");
    std::string strThird;
    {
        Add(KEY, {3});
        strThird = m_tree.Contents("draw-history").substr(strWhole.size());
    }
    ASSERT_EQ(strThird.size(), 24u);
    struct Row {
        const char* pszName;
        std::string strTail;
    } rows[] = {
        {"a byte of it", strThird.substr(0, 1)},
        {"all but its last byte", strThird.substr(0, 23)},
        {"zeros", std::string(24, '\0')},
        {"its check wrong", strThird.substr(0, 20) + "\x01\x02\x03\x04"},
        // The check covers the kind word: a draw's record damaged there ends no
        // round and is no kind unknown.
        {"its kind word made a round's end",
         strThird.substr(0, 16) + std::string("\x02\0\0\0", 4) + strThird.substr(20)},
        {"its kind word made a draw taken back",
         strThird.substr(0, 16) + std::string("\x03\0\0\0", 4) + strThird.substr(20)},
        {"its kind word unknown",
         strThird.substr(0, 16) + std::string("\x63\0\0\0", 4) + strThird.substr(20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        m_tree.File("draw-history", strWhole + row.strTail);
        EXPECT_EQ(Drawn(KEY), (std::vector<std::uint64_t>{1, 2}));
        Add(KEY, {5});
        EXPECT_EQ(Drawn(KEY), (std::vector<std::uint64_t>{1, 2, 5}));
        EXPECT_EQ(Size(), strWhole.size() + 24) << "written whole, without the torn record";
        EXPECT_EQ(m_tree.Names().count("draw-history.damaged"), 0u);
    }
}

// The history tells what the user drew: a new one, its lock and the folders
// made for them are the user's alone, whatever the umask lets through, and
// stay so when the file is written again whole.
TEST_F(draw_history_test, a_new_history_is_the_users_alone) {
    struct CNoUmask {
        mode_t old = ::umask(0);
        ~CNoUmask() { ::umask(old); }
    } noUmask;
    const std::string strPath = m_tree.Path("state/velbrina/draw-history");
    struct Row {
        const char* pszName;
        mode_t mode;
    } rows[] = {
        {"state", 0700},
        {"state/velbrina", 0700},
        {"state/velbrina/draw-history", 0600},
        {"state/velbrina/draw-history.lock", 0600},
    };
    for (const char* pszWrite : {"begun", "written again whole"}) {
        SCOPED_TRACE(pszWrite);
        if (std::string(pszWrite) != "begun")
            m_tree.File("state/velbrina/draw-history",
                        m_tree.Contents("state/velbrina/draw-history") + "x");
        CDrawHistory history(strPath);
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        history.Add(KEY, 1);
        ASSERT_TRUE(history.Save());
        for (const Row& row : rows) {
            struct stat status {};
            ASSERT_EQ(::lstat(m_tree.Path(row.pszName).c_str(), &status), 0) << row.pszName;
            EXPECT_EQ(status.st_mode & 07777, row.mode) << row.pszName;
        }
    }
}

TEST_F(draw_history_test, a_round_ended_and_a_draw_taken_back_are_kept) {
    Add(KEY, {1, 2, 3});
    {
        CDrawHistory history(Path());
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        history.TakeBack(KEY, 2);
        history.TakeBack(KEY, 9); // never drawn: nothing to take back
        ASSERT_TRUE(history.Save());
    }
    EXPECT_EQ(Drawn(KEY), (std::vector<std::uint64_t>{1, 3}));
    {
        CDrawHistory history(Path());
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        history.Forget(KEY);
        history.Add(KEY, 7);
        ASSERT_TRUE(history.Save());
    }
    EXPECT_EQ(Drawn(KEY), std::vector<std::uint64_t>{7});
}

// Rounds that end leave their records behind: the file is written again, with
// the draws of the rounds that go on, before those outweigh the others.
TEST_F(draw_history_test, records_of_ended_rounds_are_dropped_now_and_then) {
    std::vector<std::uint64_t> files(1000);
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i] = 100 + i;
    Add(OTHER, {1, 2});
    std::size_t nLargest = 0;
    for (int nRound = 0; nRound < 30; ++nRound) {
        CDrawHistory history(Path());
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        history.Forget(KEY);
        for (std::uint64_t nFile : files)
            history.Add(KEY, nFile);
        ASSERT_TRUE(history.Save());
        nLargest = std::max(nLargest, Size());
    }
    EXPECT_LT(nLargest, 24 * (3 * 1002 + 4096 + 1000 + 10)) << "the file stays bounded";
    EXPECT_EQ(Drawn(KEY), files);
    EXPECT_EQ(Drawn(OTHER), (std::vector<std::uint64_t>{1, 2}));
}

// A history in the old text form is read once under today's keys and written
// again in today's form. A search whose folder was typed relative is left out:
// the folder it was typed in is not known.
TEST_F(draw_history_test, an_old_text_history_is_read_under_the_keys_of_today) {
    WalkOptions walk;
    walk.szFolder = "/data/music/";
    walk.bSubFolder = 1;
    walk.szWildCard = "*.mp3";
    WalkOptions relative = walk;
    relative.szFolder = "music";
    m_tree.File("draw-history", "velbrina draw history 1\n"
                                "S\t100\t/data/music/\t*.mp3\t\n"
                                "F\t/data/music//a.mp3\n"
                                "F\t/data/music//sub/tab\\there.mp3\n"
                                "F\t/elsewhere/x.mp3\n"
                                "S\t100\tmusic\t*.mp3\t\n"
                                "F\tmusic/b.mp3\n");
    std::uint64_t nA = 0, nTab = 0;
    ASSERT_TRUE(HashOfPathBelow("/data/music", "/data/music/a.mp3", nA));
    ASSERT_TRUE(HashOfPathBelow("/data/music", "/data/music/sub/tab\there.mp3", nTab));
    WalkOptions spelled = walk;
    spelled.szFolder = "/data//music";
    EXPECT_EQ(Drawn(SearchHistoryKey(spelled)), (std::vector<std::uint64_t>{nA, nTab}));
    EXPECT_TRUE(Drawn(SearchHistoryKey(relative)).empty());
    {
        // Any save writes it again, a draw's or one with nothing new.
        CDrawHistory history(Path());
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        ASSERT_TRUE(history.Save());
    }
    EXPECT_EQ(m_tree.Contents("draw-history").substr(0, 24), "velbrina draw history 2\n");
    EXPECT_EQ(Size(), 24u + 2 * 24);
    EXPECT_EQ(Drawn(SearchHistoryKey(walk)), (std::vector<std::uint64_t>{nA, nTab}));
}

// A draw reads the history while its walk runs, then under the lock reads
// only what follows the bytes it read: what others appended meanwhile is
// theirs to keep, and a search's stamp moves only when its draws did.
TEST_F(draw_history_test, a_load_after_a_read_ahead_takes_in_what_others_added) {
    Add(KEY, {1, 2});
    Add(OTHER, {3});
    CDrawHistory history(Path());
    history.ReadAhead();
    EXPECT_FALSE(history.Save()) << "read without the lock";
    ASSERT_EQ(history.Drawn(KEY), (std::vector<std::uint64_t>{1, 2}));
    const std::uint64_t nKeyStamp = history.StampOf(KEY);
    const std::uint64_t nOtherStamp = history.StampOf(OTHER);

    Add(OTHER, {4});
    ASSERT_EQ(history.Load(), HistoryLoad::Kept);
    EXPECT_EQ(history.Drawn(OTHER), (std::vector<std::uint64_t>{3, 4}));
    EXPECT_EQ(history.StampOf(KEY), nKeyStamp) << "the search's draws did not change";
    EXPECT_NE(history.StampOf(OTHER), nOtherStamp);
    history.Add(KEY, 5);
    ASSERT_TRUE(history.Save());
    history.Unlock();

    // Another draw of the search between two of this history's loads.
    Add(KEY, {6});
    ASSERT_EQ(history.Load(), HistoryLoad::Kept);
    EXPECT_EQ(history.Drawn(KEY), (std::vector<std::uint64_t>{1, 2, 5, 6}));
    EXPECT_NE(history.StampOf(KEY), nKeyStamp);
    EXPECT_EQ(history.StampOf(12345), 0u) << "a search with no draws";
    history.Add(KEY, 7);
    ASSERT_TRUE(history.Save());
    history.Unlock();
    EXPECT_EQ(Drawn(KEY), (std::vector<std::uint64_t>{1, 2, 5, 6, 7}));
    EXPECT_EQ(Drawn(OTHER), (std::vector<std::uint64_t>{3, 4}));
}

// Whatever became of the file after the read ahead, the load finds what a
// load of its own would: the bytes read before are compared, where the file
// is not the one they were read from or holds no more than its last few KiB
// (the next test), never trusted.
TEST_F(draw_history_test, a_file_changed_since_the_read_ahead_is_read_again_whole) {
    Add(KEY, {1, 2, 3});
    const std::string strWas = m_tree.Contents("draw-history");
    const std::string strHeader = strWas.substr(0, 24);
    // Another history's bytes, written whole as a new file is.
    std::string strOther;
    {
        CTempTree other;
        CDrawHistory history(other.Path("h"));
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        history.Add(KEY, 9);
        history.Add(OTHER, 8);
        ASSERT_TRUE(history.Save());
        strOther = other.Contents("h");
    }
    std::string strFlipped = strWas;
    strFlipped[24 + 10] ^= 0x40;
    struct Row {
        const char* pszName;
        std::optional<std::string> text; // none: the file is gone
        std::vector<std::uint64_t> drawn;
        std::vector<std::uint64_t> other;
        bool bSetAside;
    } rows[] = {
        {"replaced by another history", strOther, {9}, {8}, false},
        {"a byte of an early record changed in place", strFlipped, {}, {}, true},
        {"cut short inside its last record",
         strWas.substr(0, strWas.size() - 5),
         {1, 2},
         {},
         false},
        {"cut to its first line", strHeader, {}, {}, false},
        {"emptied", std::string(), {}, {}, false},
        {"removed", std::nullopt, {}, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        m_tree.File("draw-history", strWas);
        for (const std::string& strName : m_tree.Names())
            if (strName.starts_with("draw-history.damaged"))
                std::filesystem::remove(m_tree.Path(strName));
        CDrawHistory history(Path());
        history.ReadAhead();
        ASSERT_EQ(history.Drawn(KEY), (std::vector<std::uint64_t>{1, 2, 3}));
        if (row.text)
            m_tree.File("draw-history", *row.text);
        else
            std::filesystem::remove(Path());
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        EXPECT_EQ(history.Drawn(KEY), row.drawn);
        EXPECT_EQ(history.Drawn(OTHER), row.other);
        EXPECT_EQ(history.SetAsidePath().empty(), !row.bSetAside);
        // What it saves is read back by a history of its own.
        history.Add(KEY, 10);
        ASSERT_TRUE(history.Save());
        history.Unlock();
        std::vector<std::uint64_t> expected = row.drawn;
        expected.push_back(10);
        EXPECT_EQ(Drawn(KEY), expected);
        EXPECT_EQ(Drawn(OTHER), row.other);
    }
}

// A draw reads the history once: the load under the lock reads what was added
// since the read ahead, and of the file read before only its last 4 KiB, which
// must still be as they were read; a file that is not the one read before is
// read whole.
TEST_F(draw_history_test, a_load_reads_what_was_added_and_the_last_bytes_known) {
    constexpr std::size_t RECORD_SIZE = 24;
    constexpr std::size_t CHECKED = 4096;
    std::vector<std::uint64_t> files;
    for (std::uint64_t nFile = 1; nFile <= 1000; ++nFile)
        files.push_back(nFile);
    struct Row {
        const char* pszName;
        // What another writer does to the file after the read ahead.
        void (*pfnChange)(CTempTree& tree, const std::string& strPath);
        // The most bytes the load reads; SIZE_MAX: it reads the whole file.
        std::size_t nMostRead;
        bool bSetAside;
    } rows[] = {
        {"a draw added", [](CTempTree&, const std::string&) {}, CHECKED + RECORD_SIZE, false},
        {"a byte of the last record changed in place",
         [](CTempTree& tree, const std::string&) {
             std::string strText = tree.Contents("draw-history");
             strText[strText.size() - RECORD_SIZE - 3] ^= 0x40;
             tree.File("draw-history", strText);
         },
         SIZE_MAX, true},
        {"written anew, the same bytes in another file",
         [](CTempTree& tree, const std::string& strPath) {
             tree.File("new", tree.Contents("draw-history"));
             ASSERT_EQ(std::rename(tree.Path("new").c_str(), strPath.c_str()), 0);
         },
         SIZE_MAX, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        std::filesystem::remove(Path());
        Add(KEY, files);
        CDrawHistory history(Path());
        history.ReadAhead();
        Add(OTHER, {5000});
        row.pfnChange(m_tree, Path());
        const std::size_t nSize = Size();
        faults::Reset();
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        const std::size_t nRead = faults::BytesRead();
        if (row.nMostRead == SIZE_MAX)
            EXPECT_GE(nRead, nSize) << "read from the start";
        else
            EXPECT_LE(nRead, row.nMostRead);
        EXPECT_EQ(history.SetAsidePath().empty(), !row.bSetAside);
        EXPECT_EQ(history.Drawn(KEY), row.bSetAside ? std::vector<std::uint64_t>{} : files);
        EXPECT_EQ(history.Drawn(OTHER).size(), row.bSetAside ? 0u : 1u);
        history.Unlock();
    }
}

TEST_F(draw_history_test, nothing_to_keep_begins_no_file) {
    {
        CDrawHistory history(Path());
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        history.Forget(KEY);
        EXPECT_TRUE(history.Save());
    }
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

// Histories written by every earlier version hold these hashes: a change to
// how a name is hashed would make every file drawn before drawable again.
TEST(path_hash_test, a_name_hashes_as_it_always_has) {
    const std::string_view name = "07 nocturne in blue 123456.mp3";
    const struct Row {
        std::size_t nLength;
        std::uint64_t nHash;
    } rows[] = {
        {0, 0xd67411c5c06e57a5ull},  {1, 0x0ca0412904af6856ull},  {3, 0x93488a1918705846ull},
        {7, 0xccd770a2d4e354d4ull},  {8, 0xdd7a666b37a05e47ull},  {9, 0xbeb50f5a4e2791d4ull},
        {15, 0x1bb223d8b2fbb801ull}, {16, 0x14399949e708cdd9ull}, {17, 0xb2b7cc45f7f4cc14ull},
        {30, 0x7bde91593fe996a4ull},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HashOfBytes(name.substr(0, row.nLength)), row.nHash) << row.nLength;
    EXPECT_EQ(HashBelow(HashBelow(0, "\xc3\x84rzte"), "b.mp3"), 0x904994801d38e0b0ull);
}

TEST(search_key_test, a_folder_is_made_absolute_and_lexically_normal) {
    CTempTree tree;
    tree.Folder("cwd/sub");
    char szWas[4096];
    ASSERT_NE(::getcwd(szWas, sizeof szWas), nullptr);
    ASSERT_EQ(::chdir(tree.Path("cwd").c_str()), 0);
    const std::string strCwd = std::filesystem::current_path().native();
    struct Row {
        const char* pszFolder;
        std::string strNormal;
    } rows[] = {
        {"/a/b", "/a/b"},
        {"/a/b/", "/a/b"},
        {"//a///b//", "/a/b"},
        {"/a/./b/.", "/a/b"},
        {"/a/x/../b", "/a/b"},
        {"/../a/b", "/a/b"},
        {"/", "/"},
        {"///", "/"},
        {"/a/..", "/"},
        {"x", strCwd + "/x"},
        {"./x/", strCwd + "/x"},
        {".", strCwd},
        {"sub/../x", strCwd + "/x"},
        {"../cwd/x", strCwd + "/x"},
        {"/a/.b/..c", "/a/.b/..c"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NormalFolderPath(row.pszFolder), row.strNormal) << row.pszFolder;
    ASSERT_EQ(::chdir(szWas), 0);
}

// The file filter is part of the search: each bound, as given, names another
// search, and a walk without a filter keeps the key it always had.
TEST(search_key_test, the_file_filter_as_given_names_the_search) {
    WalkOptions plain;
    plain.szFolder = "/srv/music";
    plain.szWildCard = "*.mp3";
    const std::uint64_t nPlain = SearchHistoryKey(plain);
    WalkOptions same = plain;
    same.nMostSize = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(SearchHistoryKey(same), nPlain);
    std::vector<WalkOptions> filtered(6, plain);
    filtered[0].newerThan = {true, true, 86400};
    filtered[1].newerThan = {true, false, 86400};
    filtered[2].olderThan = {true, true, 86400};
    filtered[3].nLeastSize = 1024;
    filtered[4].nMostSize = 1024;
    filtered[5].newerThan = {true, true, 86400 * 7};
    std::set<std::uint64_t> keys = {nPlain};
    for (const WalkOptions& walk : filtered)
        keys.insert(SearchHistoryKey(walk));
    EXPECT_EQ(keys.size(), 1 + filtered.size());
}

} // namespace
