// No-repeat draws against a model of the rule: the file at remaining × f of the
// walk's order without the files drawn before; a new round once all are drawn.
// Each draw runs the real worker (or the locked draw) with the real history file.
#include "engine/DrawHistory.h"
#include "engine/MersenneTwister.h"
#include "engine/PathHash.h"
#include "engine/SearchJob.h"
#include "engine/SearchKey.h"
#include "engine/StatusLine.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::string ReadAll(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The hashes by which the history knows the files at these paths.
std::uint64_t HashBelow(const std::string& strFolder, const std::string& strPath) {
    std::uint64_t nHash = 0;
    EXPECT_TRUE(HashOfPathBelow(strFolder, strPath, nHash)) << strPath;
    return nHash;
}

std::set<std::uint64_t> HashesBelow(const std::string& strFolder,
                                    const std::set<std::string>& paths) {
    std::set<std::uint64_t> hashes;
    for (const std::string& strPath : paths)
        hashes.insert(HashBelow(strFolder, strPath));
    return hashes;
}

class no_repeat_test : public ::testing::Test {
  protected:
    void SetUp() override {
        m_tree.Files({"music/1.mp3", "music/2.mp3", "music/notes.txt", "music/sub/3.mp3",
                      "music/sub/4.mp3", "music/sub/deeper/5.mp3"});
        m_job.walk.szFolder = m_tree.Path("music");
        m_job.walk.szWildCard = "*.mp3";
        m_job.walk.bSubFolder = 1;
        m_job.bNoRepeat = 1;
        m_job.szHistoryFile = m_tree.Path("state/velbrina/draw-history");
        m_random.Seed(20261222);
    }

    // One draw: a search, or with bLocked the draw from the last search's tables.
    void Draw(bool bLocked = false) {
        m_job.dRandom = m_random.NextFraction();
        if (bLocked)
            DrawFromTables(m_job);
        else
            SearchWorker(&m_job);
    }

    // The model's next draw, updating its drawn set.
    std::string ModelDraw(const std::vector<std::string>& order, std::set<std::string>& drawn,
                          double dRandom, bool& bNewRound) {
        std::vector<std::string> remaining;
        for (const std::string& strPath : order)
            if (!drawn.count(strPath))
                remaining.push_back(strPath);
        bNewRound = remaining.empty();
        if (bNewRound) {
            drawn.clear();
            remaining = order;
        }
        std::string strDrawn =
            remaining[static_cast<std::size_t>(static_cast<double>(remaining.size()) * dRandom)];
        drawn.insert(strDrawn);
        return strDrawn;
    }

    CTempTree m_tree;
    SearchJob m_job;
    CMersenneTwister m_random;
};

TEST_F(no_repeat_test, every_file_once_per_round_then_a_new_round) {
    // A folder text that ends in the separator doubles it in every path.
    for (const std::string& strFolder : {m_tree.Path("music"), m_tree.Path("music") + "/"}) {
        SCOPED_TRACE(strFolder);
        // Both spellings are one search: each begins with no history.
        std::remove(m_job.szHistoryFile.c_str());
        m_job.walk.szFolder = strFolder;
        m_random.Seed(20261222);
        std::vector<std::string> order =
            ModelWalk(m_tree.Path("music"), WalkModelOptions{"*.mp3", true, false, false, ""});
        for (std::string& strPath : order)
            strPath.insert(strFolder.size(), strFolder.back() == '/' ? "/" : "");
        ASSERT_EQ(order.size(), 5u);
        CMersenneTwister modelRandom;
        modelRandom.Seed(20261222);
        std::set<std::string> modelDrawn;
        // Two whole rounds and a bit, searches and locked draws mixed: both
        // share the rule and the history file.
        for (int nDraw = 0; nDraw < 12; ++nDraw) {
            SCOPED_TRACE("draw " + std::to_string(nDraw));
            Draw(nDraw % 3 == 2);
            bool bNewRound = false;
            std::string strExpected =
                ModelDraw(order, modelDrawn, modelRandom.NextFraction(), bNewRound);
            EXPECT_EQ(m_job.szResult, strExpected);
            EXPECT_EQ(m_job.bNewRound, bNewRound ? 1 : 0);
            EXPECT_EQ(m_job.bNewRound, nDraw == 5 || nDraw == 10 ? 1 : 0);
            EXPECT_EQ(m_job.dwRemaining, order.size() - modelDrawn.size());
            EXPECT_EQ(m_job.bHistorySaved, 1);
        }
    }
}

TEST_F(no_repeat_test, one_call_draws_every_file_once_in_the_rules_order) {
    // Enough files for several levels of the pick's tree, and not a power of two.
    for (int i = 0; i < 37; ++i)
        m_tree.File("many/" + std::string(i % 3 == 0 ? "" : "sub/") + std::to_string(i) + ".mp3");
    m_job.walk.szFolder = m_tree.Path("many");
    m_job.bNoRepeat = 0;
    SearchWorker(&m_job);
    const std::vector<std::string> order =
        ModelWalk(m_job.walk.szFolder, WalkModelOptions{"*.mp3", true, false, false, ""});
    ASSERT_EQ(order.size(), 37u);
    for (std::size_t nCount : {1u, 12u, 37u, 50u}) {
        SCOPED_TRACE(nCount);
        CMersenneTwister random, modelRandom;
        random.Seed(static_cast<DWORD>(nCount));
        modelRandom.Seed(static_cast<DWORD>(nCount));
        std::vector<std::string> drawn;
        DrawSeveralFromTables(
            m_job, nCount, [&] { return random.NextFraction(); }, drawn);
        std::set<std::string> modelDrawn;
        std::vector<std::string> expected;
        bool bNewRound = false;
        while (expected.size() < std::min<std::size_t>(nCount, order.size()))
            expected.push_back(ModelDraw(order, modelDrawn, modelRandom.NextFraction(), bNewRound));
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(no_repeat_test, status_line_tells_the_round) {
    struct Row {
        std::uint8_t bNewRound;
        DWORD dwRemaining;
        std::uint8_t bSaved;
        const char* pszAdded;
        const char* pszSetAside = "";
    } rows[] = {
        {0, 3, 1, "まだ引いていないファイルは残り3。"},
        {1, 4, 1,
         "すべて引き終えたので、最初から引き直しました。まだ引いていないファイルは残り4。"},
        {0, 0, 0, "まだ引いていないファイルは残り0。履歴を保存できませんでした。"},
        {0, 4, 1, "まだ引いていないファイルは残り4。壊れていた履歴を /s/h.damaged.2 に移しました。",
         "/s/h.damaged.2"},
    };
    for (const Row& row : rows) {
        m_job.dwFound = 5;
        m_job.bNewRound = row.bNewRound;
        m_job.dwRemaining = row.dwRemaining;
        m_job.bHistorySaved = row.bSaved;
        m_job.szHistorySetAside = row.pszSetAside;
        CString strStatus = BuildStatusLine(5, 0, 12, true);
        const std::string strPlain = strStatus.Str();
        AppendNoRepeatStatus(strStatus, m_job);
        EXPECT_EQ(strStatus.Str(), strPlain + row.pszAdded);
    }
    // Nothing is added without the option, or when nothing was found.
    for (auto [bNoRepeat, dwFound] : {std::pair{0, 5u}, std::pair{1, 0u}}) {
        m_job.bNoRepeat = static_cast<std::uint8_t>(bNoRepeat);
        m_job.dwFound = dwFound;
        CString strStatus = BuildStatusLine(dwFound, 0, 12, true);
        const std::string strPlain = strStatus.Str();
        AppendNoRepeatStatus(strStatus, m_job);
        EXPECT_EQ(strStatus.Str(), strPlain);
    }
}

TEST_F(no_repeat_test, each_search_keeps_its_own_history) {
    std::set<std::string> drawn;
    for (int i = 0; i < 4; ++i) {
        Draw();
        drawn.insert(m_job.szResult);
    }
    ASSERT_EQ(drawn.size(), 4u);
    // Any input or option that differs makes another search, with a fresh round.
    struct Row {
        const char* pszName;
        void (*change)(SearchJob&);
    } rows[] = {
        {"folder", [](SearchJob& job) { job.walk.szFolder += "/sub"; }},
        {"subfolder flag", [](SearchJob& job) { job.walk.bSubFolder = 0; }},
        {"wildcard list", [](SearchJob& job) { job.walk.szWildCard = "*.MP3"; }},
        {"skip hidden", [](SearchJob& job) { job.walk.bSkipHidden = 1; }},
        {"one file system", [](SearchJob& job) { job.walk.bOneFileSystem = 1; }},
        {"excluded folders", [](SearchJob& job) { job.walk.szExcludeFolders = "none"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        SearchJob other;
        other.walk.szFolder = m_job.walk.szFolder;
        other.walk.szWildCard = m_job.walk.szWildCard;
        other.walk.bSubFolder = m_job.walk.bSubFolder;
        other.bNoRepeat = 1;
        other.szHistoryFile = m_job.szHistoryFile;
        other.dRandom = 0.0;
        row.change(other);
        SearchWorker(&other);
        EXPECT_EQ(other.dwRemaining, other.dwFound - 1);
    }
    // And the first search still has one file left: the one not drawn yet.
    Draw();
    EXPECT_EQ(drawn.count(m_job.szResult), 0u);
    EXPECT_EQ(m_job.dwRemaining, 0u);
}

TEST_F(no_repeat_test, each_file_once_per_round_after_a_walk_of_another_folder) {
    struct Row {
        const char* pszWhy;
        std::vector<std::string> files;
    } rows[] = {
        // What the draws know of the first search's tables must not stand for
        // the second's.
        {"as many folders and files as the first search, other names",
         {"twin/a.mp3", "twin/b.mp3", "twin/other.txt", "twin/s/c.mp3", "twin/s/d.mp3",
          "twin/s/t/e.mp3"}},
        // More files than the draws compare one by one: their names are found
        // another way.
        {"a folder of many files beside one of a few", {"big/few/a.mp3", "big/few/b.mp3"}},
    };
    for (int i = 0; i < 40; ++i)
        rows[1].files.push_back("big/" + std::to_string(i) + ".mp3");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszWhy);
        m_tree.Files(row.files);
        m_job.walk.szFolder = m_tree.Path("music");
        Draw();
        m_job.walk.szFolder = m_tree.Path(row.files[0].substr(0, row.files[0].find('/')));
        const std::size_t nFiles = static_cast<std::size_t>(
            std::count_if(row.files.begin(), row.files.end(),
                          [](const std::string& strFile) { return strFile.ends_with(".mp3"); }));
        std::set<std::string> drawn;
        for (std::size_t i = 0; i < nFiles; ++i) {
            Draw(i > 0);
            EXPECT_TRUE(drawn.insert(m_job.szResult).second) << m_job.szResult;
        }
        EXPECT_EQ(m_job.dwRemaining, 0u);
        Draw(true);
        EXPECT_EQ(m_job.bNewRound, 1);
    }
}

TEST_F(no_repeat_test, any_name_survives_the_history_file) {
    m_tree.Files({"odd/new\nline.mp3", "odd/tab\there.mp3", "odd/back\\slash.mp3", "odd/\\n.mp3",
                  "odd/\xff\xfe.mp3"});
    m_job.walk.szFolder = m_tree.Path("odd");
    std::set<std::string> drawn;
    for (int i = 0; i < 5; ++i) {
        Draw();
        EXPECT_EQ(m_job.bHistorySaved, 1);
        EXPECT_TRUE(drawn.insert(m_job.szResult).second) << m_job.szResult;
    }
    EXPECT_EQ(m_job.dwRemaining, 0u);
    CDrawHistory history(m_job.szHistoryFile);
    ASSERT_EQ(history.Load(), HistoryLoad::Kept);
    const std::vector<std::uint64_t>& stored = history.Drawn(SearchHistoryKey(m_job.walk));
    EXPECT_EQ(std::set<std::uint64_t>(stored.begin(), stored.end()),
              HashesBelow(m_job.walk.szFolder, drawn));
}

// A damaged history (its first line ours, what follows not) is set aside under
// a name that overwrites nothing, and the draw says where it went; it used to
// go to PATH.damaged over whatever that held.
TEST_F(no_repeat_test, a_damaged_history_is_set_aside_under_a_free_name_and_a_new_one_begun) {
    const std::string strHistory = m_job.szHistoryFile;
    m_tree.Folder("state/velbrina");
    const std::string strKeyLine = "S\t011\t" + m_job.walk.szFolder + "\t*.mp3\t\n";
    // A fraction of 0 draws the first file of the walk.
    const std::string strFirst =
        ModelWalk(m_job.walk.szFolder, WalkModelOptions{"*.mp3", true, false, false, ""}).at(0);
    m_job.dRandom = 0.5;
    SearchWorker(&m_job);
    const std::string strGood = ReadAll(strHistory);
    std::remove(strHistory.c_str());
    ASSERT_EQ(strGood.size(), 48u) << "its first line and one record";
    std::string strFlipped = strGood + strGood.substr(24);
    strFlipped[30] ^= 1;
    struct Row {
        const char* pszName;
        std::string strText;
    } rows[] = {
        {"a record that does not check, before the last", strFlipped},
        {"a record of an unknown kind, before the last",
         strGood.substr(0, 40) + std::string(8, '\x07') + strGood.substr(24)},
        {"old text cut short in its last line",
         "velbrina draw history 1\n" + strKeyLine + "F\t" + m_tree.Path("music/1.mp3")},
        {"old text with a file before any search", "velbrina draw history 1\nF\t/x\n"},
        {"old text with an unknown escape",
         "velbrina draw history 1\n" + strKeyLine + "F\t/a\\q\n"},
        {"old text with a key with a missing field", "velbrina draw history 1\nS\t110\t/a\t*\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        m_tree.File("state/velbrina/draw-history.damaged", "older\n");
        m_tree.File("state/velbrina/draw-history", row.strText);
        m_job.dRandom = 0.0;
        SearchWorker(&m_job);
        EXPECT_EQ(m_job.szResult, strFirst);
        EXPECT_EQ(m_job.dwRemaining, 4u) << "a new history holds this draw alone";
        EXPECT_EQ(m_job.bHistorySaved, 1);
        EXPECT_EQ(m_job.szHistorySetAside, strHistory + ".damaged.2");
        EXPECT_EQ(ReadAll(strHistory + ".damaged.2"), row.strText) << "kept whole, set aside";
        EXPECT_EQ(ReadAll(strHistory + ".damaged"), "older\n") << "nothing overwritten";
        CDrawHistory history(strHistory);
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        EXPECT_EQ(history.SetAsidePath(), "");
        EXPECT_EQ(history.Drawn(SearchHistoryKey(m_job.walk)),
                  (std::vector<std::uint64_t>{HashBelow(m_job.walk.szFolder, strFirst)}));
        for (const char* pszName : {"", ".damaged", ".damaged.2"})
            std::remove((strHistory + pszName).c_str());
    }
}

// A file that does not begin as a history used to be moved aside as damaged,
// and whatever held that name lost. It is never read, moved or written: the
// draw stands, leaves nothing out and says the history was not kept.
TEST_F(no_repeat_test, a_file_that_is_no_history_is_never_moved_or_written) {
    const std::string strHistory = m_tree.Path("notes.txt");
    m_job.szHistoryFile = strHistory;
    struct Row {
        const char* pszName;
        std::string strText;
    } rows[] = {
        {"a text of the user's", "notes\n"},
        {"another program's format", "velbrina draw history 9\n"},
        {"the first line cut short", "velbrina draw hist"},
        {"binary garbage", std::string("\0\x01\x02velbrina\n", 12)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        m_tree.File("notes.txt", row.strText);
        for (int i = 0; i < 2; ++i) {
            m_job.dRandom = 0.0;
            SearchWorker(&m_job);
            EXPECT_NE(m_job.szResult, "");
            EXPECT_EQ(m_job.bHistorySaved, 0);
            EXPECT_EQ(m_job.dwRemaining, 4u) << "nothing left out, nothing kept";
        }
        EXPECT_EQ(ReadAll(strHistory), row.strText);
        EXPECT_FALSE(MayHoldHistory(strHistory));
        EXPECT_EQ(m_tree.Names().count("notes.txt.damaged"), 0u);
    }
}

// A FIFO named as the history used to hold the draw at its open, with the lock
// taken, for as long as no writer came.
TEST_F(no_repeat_test, a_fifo_or_a_folder_as_the_history_is_neither_waited_on_nor_touched) {
    ASSERT_EQ(::mkfifo(m_tree.Path("fifo").c_str(), 0600), 0);
    m_tree.Folder("folder");
    for (const char* pszName : {"fifo", "folder"}) {
        SCOPED_TRACE(pszName);
        m_job.szHistoryFile = m_tree.Path(pszName);
        Draw();
        EXPECT_NE(m_job.szResult, "");
        EXPECT_EQ(m_job.bHistorySaved, 0);
        EXPECT_FALSE(MayHoldHistory(m_job.szHistoryFile));
        struct stat status {};
        ASSERT_EQ(::lstat(m_job.szHistoryFile.c_str(), &status), 0);
        EXPECT_EQ(std::string(pszName) == "fifo", S_ISFIFO(status.st_mode));
    }
}

TEST_F(no_repeat_test, a_history_that_cannot_be_kept_still_draws_and_says_so) {
    m_tree.File("blocked", "a file where the state folder should be\n");
    m_tree.File("locked/draw-history", "velbrina draw history 1\nS\tnot ours to lose\n");
    ::chmod(m_tree.Path("locked/draw-history").c_str(), 0);
    m_tree.OpenToAll();
    ::chmod(m_tree.Path("locked").c_str(), 0755);
    struct Row {
        const char* pszName;
        std::string strHistory;
    } rows[] = {
        {"its folder cannot be made", m_tree.Path("blocked/velbrina/draw-history")},
        {"it cannot be read", m_tree.Path("locked/draw-history")},
        {"no home at all", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        m_job.szHistoryFile = row.strHistory;
        const char* pszHome = std::getenv("HOME");
        std::string strHome = pszHome ? pszHome : "";
        if (row.strHistory.empty()) {
            ::unsetenv("HOME");
            ::unsetenv("XDG_STATE_HOME");
        }
        // No home in the user database either.
        std::optional<CCallFailure> noUser;
        if (row.strHistory.empty())
            noUser.emplace("getpwuid_r", ENOENT);
        for (int i = 0; i < 2; ++i) {
            CWithoutPrivileges unprivileged;
            Draw();
        }
        noUser.reset();
        if (row.strHistory.empty())
            ::setenv("HOME", strHome.c_str(), 1);
        EXPECT_EQ(m_job.dwFound, 5u);
        EXPECT_NE(m_job.szResult, "");
        EXPECT_EQ(m_job.bHistorySaved, 0);
        EXPECT_EQ(m_job.dwRemaining, 4u) << "nothing was kept from the first draw";
    }
    ::chmod(m_tree.Path("locked/draw-history").c_str(), 0644);
    EXPECT_EQ(ReadAll(m_tree.Path("locked/draw-history")),
              "velbrina draw history 1\nS\tnot ours to lose\n");
}

TEST(draw_history_path_test, follows_the_state_home) {
    struct Row {
        const char* pszState; // null: unset
        const char* pszHome;
        const char* pszExpected;
    } rows[] = {
        {"/st", "/home/me", "/st/velbrina/draw-history"},
        {nullptr, "/home/me", "/home/me/.local/state/velbrina/draw-history"},
        {"", "/home/me", "/home/me/.local/state/velbrina/draw-history"},
        {"relative/state", "/home/me", "/home/me/.local/state/velbrina/draw-history"},
        {nullptr, nullptr, ""},
    };
    const char* pszHome = std::getenv("HOME");
    std::string strHome = pszHome ? pszHome : "";
    // Without HOME the user database's home would be taken: here it has none.
    CCallFailure noUser("getpwuid_r", ENOENT);
    for (const Row& row : rows) {
        row.pszState ? ::setenv("XDG_STATE_HOME", row.pszState, 1) : ::unsetenv("XDG_STATE_HOME");
        row.pszHome ? ::setenv("HOME", row.pszHome, 1) : ::unsetenv("HOME");
        EXPECT_EQ(DefaultHistoryPath(), row.pszExpected);
    }
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", strHome.c_str(), 1);
}

} // namespace
