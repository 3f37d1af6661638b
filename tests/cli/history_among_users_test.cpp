// velbrina-draw's history where another user can reach it: a folder that
// others may write into, or that is another user's, holds no history of ours,
// so a link planted there never leads the draws into a file of the user's.
#include "draw_run.h"
#include "support/OtherUser.h"
#include "support/TempTree.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class HistoryAmongUsersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_tree.Files({"music/a.mp3", "music/b.mp3", "music/c.mp3"});
        // The other user must reach the shared folders below the root.
        m_tree.OpenToAll();
        m_tree.Folder("mine");
        ASSERT_EQ(::chmod(m_tree.Path("mine").c_str(), 0700), 0);
        // The user's own history, with one draw in it: what a planted link
        // would send the draws into.
        ASSERT_EQ(RunDraw(Draw({"--history", Mine()})).nStatus, 0);
        m_strMine = m_tree.Contents("mine/history");
        ASSERT_FALSE(m_strMine.empty());
    }
    void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }

    std::string Mine() const { return m_tree.Path("mine/history"); }
    std::vector<std::string> Draw(std::vector<std::string> more) const {
        std::vector<std::string> args = {"-q", "--no-repeat", "--seed", "1"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(m_tree.Path("music"));
        return args;
    }
    std::set<std::string> NamesIn(const std::string& strFolder) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_tree.Path(strFolder)))
            names.insert(entry.path().filename().string());
        return names;
    }

    CTempTree m_tree;
    std::string m_strMine;
};

TEST_F(HistoryAmongUsersTest, a_folder_another_user_can_write_into_holds_no_history) {
    // Why, in Japanese and in English, after the folder's name.
    const std::pair<const char*, const char*> kShared = {
        " には他のユーザーも書き込めるので、履歴を使いませんでした。\n",
        ", so no history was used.\n"};
    const std::pair<const char*, const char*> kNotOwn = {
        " は自分のものではないので、履歴を使いませんでした。\n",
        " is not yours, so no history was used.\n"};
    // Who may write into the folder besides its owner.
    enum class Others { None, Group, Owner };
    struct Row {
        const char* pszName;
        const char* pszFolder; // the history's folder, below the tree
        mode_t mode;
        Others others;
        bool bStateHome; // the default history of XDG_STATE_HOME, else --history
        std::pair<const char*, const char*> why;
    } rows[] = {
        {"the state folder, sticky and open to all", "state1/velbrina", 01777, Others::None, true,
         kShared},
        {"the state folder, open to all", "state2/velbrina", 0777, Others::None, true, kShared},
        {"the state folder, another user's", "state3/velbrina", 0755, Others::Owner, true, kNotOwn},
        {"a history in a sticky folder open to all", "tmp", 01777, Others::None, false, kShared},
        {"a history in a folder the other's group may write", "group", 0770, Others::Group, false,
         kShared},
        {"a history in another user's folder", "theirs", 0755, Others::Owner, false, kNotOwn},
    };
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        const std::string strFolder = m_tree.Path(row.pszFolder);
        m_tree.Folder(row.pszFolder);
        if (row.others == Others::Owner) {
            ASSERT_EQ(::chown(strFolder.c_str(), OTHER_UID, OTHER_GID), 0);
        } else if (row.others == Others::Group) {
            ASSERT_EQ(::chown(strFolder.c_str(), -1, OTHER_GID), 0);
        }
        ASSERT_EQ(::chmod(strFolder.c_str(), row.mode), 0);
        const std::string strPlanted = strFolder + "/" + (row.bStateHome ? "draw-history" : "h");
        // The other user's link, to the history of this user's that it knows.
        const int nPlanted =
            AsOtherUser([&] { return ::symlink(Mine().c_str(), strPlanted.c_str()) == 0; });
        if (nPlanted == NO_OTHER_USER)
            GTEST_SKIP() << "no second user to be had";
        ASSERT_EQ(nPlanted, 0);
        std::vector<std::string> more;
        if (row.bStateHome)
            ::setenv("XDG_STATE_HOME", strFolder.substr(0, strFolder.rfind('/')).c_str(), 1);
        else
            more = {"--history", strPlanted};
        DrawOutcome outcome = RunDraw(Draw(more));
        EXPECT_EQ(outcome.nStatus, 0) << "the draw goes on without the history";
        EXPECT_EQ(outcome.strErr, "velbrina-draw: 履歴のフォルダ " + strFolder + row.why.first);
        DrawSetting english;
        english.strLocale = "en_US.UTF-8";
        outcome = RunDraw(Draw(more), english);
        EXPECT_EQ(outcome.nStatus, 0);
        const std::string strEnglish =
            row.why == kShared
                ? "velbrina-draw: Other users may write into the history's folder " + strFolder +
                      row.why.second
                : "velbrina-draw: The history's folder " + strFolder + row.why.second;
        EXPECT_EQ(outcome.strErr, strEnglish);
        EXPECT_EQ(m_tree.Contents("mine/history"), m_strMine) << "nothing through the link";
        EXPECT_EQ(NamesIn(row.pszFolder),
                  std::set<std::string>{strPlanted.substr(strPlanted.rfind('/') + 1)})
            << "no lock or file of ours made there";
        ::unsetenv("XDG_STATE_HOME");
    }
}

} // namespace
