// velbrina-draw's additions: several files, NUL endings, the walk's options and
// no-repeat draws with their history, each against a model on a real tree.
#include "draw_run.h"
#include "engine/DrawHistory.h"
#include "engine/MersenneTwister.h"
#include "engine/SearchKey.h"
#include "support/OtherFileSystem.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char cEnd) {
    std::vector<std::string> parts;
    std::size_t nStart = 0;
    for (std::size_t nEnd; (nEnd = text.find(cEnd, nStart)) != std::string::npos; nStart = nEnd + 1)
        parts.push_back(text.substr(nStart, nEnd - nStart));
    EXPECT_EQ(nStart, text.size()) << "every path ends with its terminator";
    return parts;
}

std::string ReadAll(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The draw rule, with the history of one search: pick i takes fraction i of
// the seed and the file at remaining × fraction of the walk's order without the
// files drawn before (this run's, and the history's with no-repeat).
class CDrawModel {
  public:
    explicit CDrawModel(std::vector<std::string> order) : m_order(std::move(order)) {}

    std::vector<std::string> Draw(DWORD dwSeed, std::size_t nCount, bool bNoRepeat,
                                  bool& bNewRound) {
        CMersenneTwister random;
        random.Seed(dwSeed);
        std::vector<std::string> drawn;
        bNewRound = false;
        if (!bNoRepeat)
            m_history.clear();
        while (drawn.size() < nCount) {
            std::vector<std::string> remaining = Remaining(drawn);
            if (remaining.empty() && bNoRepeat && drawn.size() < m_order.size()) {
                m_history.clear();
                bNewRound = true;
                remaining = Remaining(drawn);
            }
            if (remaining.empty())
                break;
            drawn.push_back(remaining[static_cast<std::size_t>(
                static_cast<double>(remaining.size()) * random.NextFraction())]);
            if (bNoRepeat)
                m_history.insert(drawn.back());
        }
        return drawn;
    }

    std::size_t Undrawn() const { return m_order.size() - m_history.size(); }

  private:
    std::vector<std::string> Remaining(const std::vector<std::string>& drawn) const {
        std::vector<std::string> remaining;
        for (const std::string& strPath : m_order)
            if (!m_history.count(strPath) &&
                std::find(drawn.begin(), drawn.end(), strPath) == drawn.end())
                remaining.push_back(strPath);
        return remaining;
    }

    std::vector<std::string> m_order;
    std::set<std::string> m_history;
};

std::string StatusOf(std::size_t nFound, bool bNewRound, std::size_t nUndrawn, bool bNoRepeat) {
    std::string strStatus = std::to_string(nFound) +
                            "のファイルを発見、処理時間#ミリ秒。全ファイルを検索完了しました。";
    if (bNoRepeat) {
        if (bNewRound)
            strStatus += "すべて引き終えたので、最初から引き直しました。";
        strStatus += "まだ引いていないファイルは残り" + std::to_string(nUndrawn) + "。";
    }
    return strStatus + "\n";
}

std::string Lines(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& strPath : paths)
        text += strPath + "\n";
    return text;
}

class DrawOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_tree.Files({"music/a.mp3", "music/b.mp3", "music/c.mp3", "music/sub/d.mp3",
                      "music/sub/e.mp3", "music/sub/deep/f.mp3", "music/notes.txt"});
        // The children find the shared history here, never in the real home.
        m_strState = m_tree.Path("state");
        ::setenv("XDG_STATE_HOME", m_strState.c_str(), 1);
        m_order =
            ModelWalk(m_tree.Path("music"), WalkModelOptions{"*.mp3", true, false, false, ""});
        ASSERT_EQ(m_order.size(), 6u);
    }
    void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }

    std::vector<std::string> Args(DWORD dwSeed, std::vector<std::string> more) const {
        std::vector<std::string> args = {"-s", "-w", "*.mp3", "--seed", std::to_string(dwSeed)};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(m_tree.Path("music"));
        return args;
    }

    CTempTree m_tree;
    std::string m_strState;
    std::vector<std::string> m_order;
};

TEST_F(DrawOptionsTest, count_draws_different_files_in_draw_order) {
    struct Row {
        DWORD dwSeed;
        std::size_t nCount;
    } rows[] = {{7, 1}, {7, 3}, {20261222, 6}, {1, 4}, {5489, 100}};
    for (const Row& row : rows) {
        SCOPED_TRACE("seed " + std::to_string(row.dwSeed) + ", -n " + std::to_string(row.nCount));
        CDrawModel model(m_order);
        bool bNewRound = false;
        std::vector<std::string> expected = model.Draw(row.dwSeed, row.nCount, false, bNewRound);
        EXPECT_EQ(expected.size(), std::min<std::size_t>(row.nCount, 6));
        EXPECT_TRUE(DrawGives(Args(row.dwSeed, {"-n", std::to_string(row.nCount)}),
                              {0, Lines(expected), StatusOf(6, false, 0, false)}));
    }
    // -n 1 is the plain draw, whose first fraction picks from the whole walk.
    DrawOutcome plain = RunDraw(Args(7, {}));
    EXPECT_EQ(plain.strOut, RunDraw(Args(7, {"--count", "1"})).strOut);
}

TEST_F(DrawOptionsTest, print0_ends_each_path_with_a_nul_byte) {
    m_tree.Files({"odd/new\nline.mp3", "odd/plain.mp3"});
    DrawOutcome outcome = RunDraw({"-0", "-n", "2", "--seed", "3", m_tree.Path("odd")});
    EXPECT_EQ(outcome.nStatus, 0);
    std::vector<std::string> paths = Split(outcome.strOut, '\0');
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{m_tree.Path("odd/new\nline.mp3"),
                                               m_tree.Path("odd/plain.mp3")}));
    // The wildcard and subfolders of m_order: with others the first file would
    // depend on the order in which the file system lists the folder.
    EXPECT_EQ(
        RunDraw({"--print0", "--fraction", "0", "-s", "-w", "*.mp3", m_tree.Path("music")}).strOut,
        m_order[0] + std::string(1, '\0'));
}

TEST_F(DrawOptionsTest, no_repeat_draws_each_file_once_a_round_and_shares_the_history) {
    CDrawModel model(m_order);
    std::set<std::string> firstRound;
    // Single draws, then -n across the end of a round: the run's own files stay
    // out of the new round.
    struct Row {
        DWORD dwSeed;
        std::size_t nCount;
    } rows[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 1}, {6, 1}, {7, 4}, {8, 3}, {9, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE("seed " + std::to_string(row.dwSeed));
        bool bNewRound = false;
        std::vector<std::string> expected = model.Draw(row.dwSeed, row.nCount, true, bNewRound);
        EXPECT_TRUE(DrawGives(Args(row.dwSeed, {"--no-repeat", "-n", std::to_string(row.nCount)}),
                              {0, Lines(expected), StatusOf(6, bNewRound, model.Undrawn(), true)}));
        if (row.dwSeed <= 6)
            firstRound.insert(expected.begin(), expected.end());
    }
    EXPECT_EQ(firstRound.size(), 6u) << "six draws of six files give six different files";
    // The history lives in the state folder the window uses, under the key the
    // window gives the search.
    CDrawHistory history(m_strState + "/velbrina/draw-history");
    ASSERT_EQ(history.Load(), HistoryLoad::Kept);
    WalkOptions walk;
    walk.szFolder = m_tree.Path("music");
    walk.bSubFolder = 1;
    walk.szWildCard = "*.mp3";
    EXPECT_EQ(history.Drawn(SearchHistoryKey(walk)).size(), 6 - model.Undrawn());
}

TEST_F(DrawOptionsTest, the_walks_options_reach_the_walk) {
    m_tree.Files({"music/.hidden.mp3", "music/.cache/x.mp3", "music/node_modules/n.mp3",
                  "music/Trash/t.mp3"});
    COtherFileSystem other(m_tree, "music/mounted");
    ASSERT_TRUE(other.IsOther()) << "no second file system to be had";
    m_tree.File("music/mounted/m.mp3");
    struct Row {
        const char* pszName;
        std::vector<std::string> args;
        WalkModelOptions options;
    } rows[] = {
        {"exclude, given twice",
         {"-x", "node_modules", "--exclude", "trash"},
         {"*.mp3", true, false, false, "node_modules; trash"}},
        {"skip hidden", {"--skip-hidden"}, {"*.mp3", true, true, false, ""}},
        {"one file system", {"--one-file-system"}, {"*.mp3", true, false, true, ""}},
        {"all three",
         {"--one-file-system", "--skip-hidden", "-x", "TRASH"},
         {"*.mp3", true, true, true, "TRASH"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"-n", "100"});
        DrawOutcome outcome = RunDraw(Args(1, args));
        EXPECT_EQ(outcome.nStatus, 0);
        std::vector<std::string> drawn = Split(outcome.strOut, '\n');
        std::vector<std::string> expected = ModelWalk(m_tree.Path("music"), row.options);
        std::sort(drawn.begin(), drawn.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(DrawOptionsTest, forget_clears_only_the_named_search) {
    const std::string strHistory = m_tree.Path("mine/history");
    auto drawTwice = [&](std::vector<std::string> more) {
        more.insert(more.end(), {"--no-repeat", "--history", strHistory, "-n", "2"});
        EXPECT_EQ(RunDraw(Args(1, more)).nStatus, 0);
    };
    drawTwice({});
    drawTwice({"--skip-hidden"});
    EXPECT_TRUE(DrawGives(Args(1, {"--forget", "--history", strHistory}), {0, "", ""}));
    // The search that was forgotten starts afresh; the other one kept its two.
    DrawOutcome forgotten = RunDraw(Args(1, {"--no-repeat", "--history", strHistory}));
    EXPECT_NE(forgotten.strErr.find("残り5。"), std::string::npos) << forgotten.strErr;
    DrawOutcome kept = RunDraw(Args(1, {"--skip-hidden", "--no-repeat", "--history", strHistory}));
    EXPECT_NE(kept.strErr.find("残り3。"), std::string::npos) << kept.strErr;
}

// Forgetting a search that has no history is done at once: it used to leave
// an empty history behind, and its lock and folder.
TEST_F(DrawOptionsTest, forget_without_a_history_makes_nothing) {
    m_tree.Folder("empty");
    for (const char* pszHistory : {"empty/history", "none/deeper/history"}) {
        SCOPED_TRACE(pszHistory);
        EXPECT_TRUE(
            DrawGives(Args(1, {"--forget", "--history", m_tree.Path(pszHistory)}), {0, "", ""}));
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_tree.Path("empty")));
    EXPECT_FALSE(std::filesystem::exists(m_tree.Path("none")));
}

TEST_F(DrawOptionsTest, a_history_that_cannot_be_written) {
    m_tree.File("blocked", "a file, not a folder\n");
    const std::string strHistory = m_tree.Path("blocked/history");
    DrawOutcome outcome = RunDraw(Args(1, {"--no-repeat", "--history", strHistory}));
    EXPECT_EQ(outcome.nStatus, 0) << "the draw itself stands";
    EXPECT_EQ(Split(outcome.strOut, '\n').size(), 1u);
    EXPECT_NE(outcome.strErr.find("履歴を保存できませんでした。"), std::string::npos)
        << outcome.strErr;
    EXPECT_TRUE(DrawGives(
        Args(1, {"--forget", "--history", strHistory}),
        {3, "", "velbrina-draw: 履歴 '" + strHistory + "' を消せません: Not a directory\n"}));
}

// What kind of file stands at a path, and where a link there leads.
std::string KindAt(const std::string& strPath) {
    struct stat status {};
    if (::lstat(strPath.c_str(), &status) != 0)
        return "nothing";
    if (S_ISLNK(status.st_mode))
        return "link to " + std::filesystem::read_symlink(strPath).string();
    return std::to_string(status.st_mode & S_IFMT);
}

// A file named as the history that is not one used to be moved aside as
// damaged, without a word, over whatever held the name PATH.damaged; a FIFO
// used to hold the draw for ever, a socket or a link that loops drew without
// the history, and a dangling link was replaced by a history. Whatever is
// not a plain file that began as a history is refused before anything is
// drawn, and left as it is: a link too, which a history is never read through.
TEST_F(DrawOptionsTest, a_file_that_is_no_history_is_refused_and_left_as_it_is) {
    m_tree.File("notes.txt", "notes\n");
    m_tree.File("notes.txt.damaged", "older\n");
    ASSERT_EQ(::mkfifo(m_tree.Path("fifo").c_str(), 0600), 0);
    m_tree.Folder("folder");
    const int nSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string strSocket = m_tree.Path("socket");
    ASSERT_LT(strSocket.size(), sizeof address.sun_path);
    strSocket.copy(address.sun_path, strSocket.size());
    ASSERT_EQ(::bind(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(nSocket);
    m_tree.Link("loop", "loop");
    m_tree.Link("dangling", "nowhere/history");
    ASSERT_EQ(RunDraw(Args(1, {"--no-repeat", "--history", m_tree.Path("real")})).nStatus, 0);
    m_tree.Link("link", "real");
    std::vector<std::string> names = {"notes.txt", "fifo",     "folder", "socket",
                                      "loop",      "dangling", "link"};
    // Only root makes a device; /dev/null as one of ours.
    if (::mknod(m_tree.Path("device").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
        names.push_back("device");
    const std::set<std::string> before = m_tree.Names();
    const std::string strReal = ReadAll(m_tree.Path("real"));
    for (const std::string& strName : names) {
        const std::string strHistory = m_tree.Path(strName);
        const std::string strKind = KindAt(strHistory);
        for (const char* pszWhat : {"--no-repeat", "--forget"}) {
            SCOPED_TRACE(strName + " " + pszWhat);
            EXPECT_TRUE(
                DrawGives(Args(1, {pszWhat, "--history", strHistory}),
                          {2, "", "velbrina-draw: '" + strHistory + "' は履歴ではありません\n"}));
            EXPECT_EQ(KindAt(strHistory), strKind);
        }
    }
    EXPECT_EQ(m_tree.Names(), before);
    EXPECT_EQ(ReadAll(m_tree.Path("notes.txt")), "notes\n");
    EXPECT_EQ(ReadAll(m_tree.Path("notes.txt.damaged")), "older\n");
    EXPECT_EQ(ReadAll(m_tree.Path("real")), strReal);
}

// With -q the status line is not printed; that the history was not kept, or a
// damaged one set aside, used to go unsaid with it, and files repeated.
TEST_F(DrawOptionsTest, the_history_s_warnings_are_printed_under_quiet) {
    m_tree.File("blocked", "a file, not a folder\n");
    m_tree.File("damaged", "velbrina draw history 2\n" + std::string(48, 'x'));
    m_tree.File("damaged.damaged", "older\n");
    struct Row {
        const char* pszName;
        std::string strHistory;
        std::string strErr;
    } rows[] = {
        {"not kept", m_tree.Path("blocked/history"),
         "velbrina-draw: 履歴を保存できませんでした。\n"},
        {"set aside", m_tree.Path("damaged"),
         "velbrina-draw: 壊れていた履歴を " + m_tree.Path("damaged.damaged.2") +
             " に移しました。\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        DrawOutcome outcome = RunDraw(Args(1, {"-q", "--no-repeat", "--history", row.strHistory}));
        EXPECT_EQ(outcome.nStatus, 0) << "the draw itself stands";
        EXPECT_EQ(Split(outcome.strOut, '\n').size(), 1u);
        EXPECT_EQ(outcome.strErr, row.strErr);
    }
    EXPECT_EQ(ReadAll(m_tree.Path("damaged.damaged")), "older\n");
}

// The history used to key a search by its folder text as typed: x, x/ and ./x
// were three searches, and x typed in two current folders one.
TEST_F(DrawOptionsTest, a_search_is_its_folder_however_spelled_and_wherever_typed) {
    m_tree.Files({"A/r/1.mp3", "A/r/2.mp3", "B/r/3.mp3", "B/r/4.mp3", "B/r/5.mp3"});
    char szWas[4096];
    ASSERT_NE(::getcwd(szWas, sizeof szWas), nullptr);
    auto drawIn = [&](const std::string& strFolder, const std::string& strTyped) {
        EXPECT_EQ(::chdir(m_tree.Path(strFolder).c_str()), 0);
        DrawOutcome outcome = RunDraw({"--no-repeat", "-s", "-w", "*.mp3", strTyped});
        EXPECT_EQ(::chdir(szWas), 0);
        EXPECT_EQ(outcome.nStatus, 0) << outcome.strErr;
        return outcome;
    };
    // Six spellings of music, in three current folders: one round of six files.
    const std::vector<std::pair<std::string, std::string>> spellings = {
        {"", "music"},
        {"", "music/"},
        {"", "./music//"},
        {"A", "../music"},
        {"B/r", "../../music/sub/.."},
        {"A/r", m_tree.Path("music")}};
    std::set<std::string> names;
    std::size_t nUndrawn = 6;
    for (const auto& [strFolder, strTyped] : spellings) {
        SCOPED_TRACE(strTyped);
        DrawOutcome outcome = drawIn(strFolder, strTyped);
        EXPECT_NE(outcome.strErr.find("残り" + std::to_string(--nUndrawn) + "。"),
                  std::string::npos)
            << outcome.strErr;
        names.insert(outcome.strOut.substr(outcome.strOut.rfind('/')));
    }
    EXPECT_EQ(names.size(), 6u) << "each file once";
    // The same text in two current folders: two searches.
    EXPECT_NE(drawIn("A", "r").strErr.find("残り1。"), std::string::npos);
    EXPECT_NE(drawIn("B", "r").strErr.find("残り2。"), std::string::npos);
    EXPECT_NE(drawIn("B", "./r/").strErr.find("残り1。"), std::string::npos);
}

// The history used to be written before the paths went out: a stdout that
// failed (exit 3) still used the files up for the round, though nobody saw
// them. Their draws are taken back; a draw from before stays.
TEST_F(DrawOptionsTest, files_whose_paths_never_went_out_are_not_used_up) {
    CDrawModel model(m_order);
    bool bNewRound = false;
    const std::vector<std::string> kept = model.Draw(1, 1, true, bNewRound);
    EXPECT_TRUE(DrawGives(Args(1, {"--no-repeat"}), {0, Lines(kept), StatusOf(6, false, 5, true)}));
    DrawSetting full;
    full.strStdoutPath = "/dev/full";
    DrawOutcome lost = RunDraw(Args(2, {"--no-repeat", "-n", "3"}), full);
    EXPECT_EQ(lost.nStatus, 3) << lost.strErr;
    // The same seed again: the same three files, as if the lost run had not been.
    const std::vector<std::string> expected = model.Draw(2, 3, true, bNewRound);
    EXPECT_TRUE(DrawGives(Args(2, {"--no-repeat", "-n", "3"}),
                          {0, Lines(expected), StatusOf(6, false, 2, true)}));
}

TEST_F(DrawOptionsTest, bad_option_values_exit_2) {
    const std::string see = " (see --help)\n";
    DrawSetting english;
    english.strLocale = "en_US.UTF-8";
    struct Row {
        std::vector<std::string> args;
        std::string strError;
    } rows[] = {
        {{"-n", "0"}, "-n takes a whole number from 1 to 4294967295, not '0'"},
        {{"--count", "two"}, "--count takes a whole number from 1 to 4294967295, not 'two'"},
        {{"-n", "2", "--fraction", "0.5"},
         "--fraction draws one file, so it cannot be given with --count above 1"},
        {{"--history", "h"}, "--history is for --no-repeat or --forget"},
        {{"--no-repeat", "--history", "h", "--history", "i"},
         "--history takes one FILE, given once"},
        {{"--skip-hidden=yes"}, "--skip-hidden takes no value"},
        {{"-x"}, "-x needs a value"},
        {{"--newer-than", "7"}, "--newer-than takes an AGE such as 30d or 2024-05-01, not '7'"},
        {{"--older-than", "-3d"}, "--older-than takes an AGE such as 30d or 2024-05-01, not '-3d'"},
        {{"--newer-than", "2023-02-29"},
         "--newer-than takes an AGE such as 30d or 2024-05-01, not '2023-02-29'"},
        {{"--older-than", "1d", "--older-than", "2d"}, "--older-than given more than once"},
        {{"--min-size", "2K"}, "--min-size takes a SIZE such as 4096, 500k or 2M, not '2K'"},
        {{"--max-size", "17179869184G"},
         "--max-size takes a SIZE such as 4096, 500k or 2M, not '17179869184G'"},
        {{"--max-size", ""}, "--max-size takes a SIZE such as 4096, 500k or 2M, not ''"},
        {{"--fraction", "0.5", "--by-folder"},
         "--by-folder takes two numbers for each pick, so it cannot be given with --fraction, "
         "which gives one"},
    };
    for (const Row& row : rows) {
        // FOLDER first, so that an option at the end has no value to take.
        std::vector<std::string> args = {m_tree.Path("music")};
        args.insert(args.end(), row.args.begin(), row.args.end());
        EXPECT_TRUE(DrawGives(args, {2, "", "velbrina-draw: " + row.strError + see}, english));
    }
}

} // namespace
