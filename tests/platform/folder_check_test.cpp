// The folder checks that answer at once: what the disk says when it answers,
// the last answer in place of a late one while it is recent, and a check held
// for a second taken for a hang, never asked again while it is held. Built
// with FolderCheck.cpp and a status call of the test's own, which asks the
// real disk unless the test holds it for a path, as a mount that hangs would.
#include "platform/system/listing/FileAttributes.h"
#include "platform/system/listing/FolderCheck.h"
#include "support/ClockOverride.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Statuses {
    std::mutex lock;
    // Told when a hold ends or a status is asked.
    std::condition_variable changed;
    std::string strHeld;
    std::map<std::string, int> asked;
};

Statuses& TheStatuses() {
    static Statuses statuses;
    return statuses;
}

int TimesAsked(const std::string& strPath) {
    Statuses& statuses = TheStatuses();
    std::lock_guard hold(statuses.lock);
    return statuses.asked[strPath];
}

// Until strPath has been asked nTimes (a thread that a call started has run).
bool AskedEventually(const std::string& strPath, int nTimes) {
    Statuses& statuses = TheStatuses();
    std::unique_lock hold(statuses.lock);
    return statuses.changed.wait_for(hold, std::chrono::seconds(5),
                                     [&] { return statuses.asked[strPath] >= nTimes; });
}

// While one lives, the status of its path does not come.
class CHeldStatus {
  public:
    explicit CHeldStatus(const std::string& strPath) {
        std::lock_guard hold(TheStatuses().lock);
        TheStatuses().strHeld = strPath;
    }
    ~CHeldStatus() {
        std::lock_guard hold(TheStatuses().lock);
        TheStatuses().strHeld.clear();
        TheStatuses().changed.notify_all();
    }
    CHeldStatus(const CHeldStatus&) = delete;
    CHeldStatus& operator=(const CHeldStatus&) = delete;
};

// Long enough for any thread to run on a loaded machine; a call that gets
// its answers returns at once.
constexpr unsigned ANSWERS_COME_MS = 5000;
constexpr std::uint64_t START_MS = 1000000;

bool IsFolder(const std::string& strPath) {
    return FoldersAnswering({strPath}, ANSWERS_COME_MS).front();
}

// Until the answer for strPath has come (after a hold is released).
bool AnsweredEventually(const std::string& strPath) {
    for (int i = 0; i < 500; ++i) {
        if (IsFolder(strPath))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(folder_check_test, answers_follow_the_disk) {
    CTempTree tree;
    tree.Folder("folder");
    tree.File("file");
    tree.Link("to_folder", tree.Path("folder"));
    tree.Link("dangling", tree.Path("nothing"));
    const std::vector<std::string> paths = {tree.Path("folder"), tree.Path("to_folder"),
                                            tree.Path("file"), tree.Path("nothing"),
                                            tree.Path("dangling")};
    EXPECT_EQ(FoldersAnswering(paths, ANSWERS_COME_MS),
              (std::vector<bool>{true, true, false, false, false}));
    // A folder gone is left out at its next answer, whatever came before.
    ASSERT_EQ(::rmdir(tree.Path("folder").c_str()), 0);
    tree.Folder("nothing");
    EXPECT_EQ(FoldersAnswering(paths, ANSWERS_COME_MS),
              (std::vector<bool>{false, false, false, true, true}));
}

// Two folders of a tree of its own, the clock fixed.
class folder_check_timed_test : public ::testing::Test {
  protected:
    std::string Folder(const std::string& strName) const {
        m_tree.Folder(strName);
        return m_tree.Path(strName);
    }

    CTempTree m_tree;
    const std::string m_strAnswered = Folder("answered");
    const std::string m_strOther = Folder("other");
    CClockOverride m_clock{START_MS};
};

TEST_F(folder_check_timed_test, a_late_answer_has_the_last_one_until_the_check_is_a_hang) {
    const std::string& strSlow = m_strAnswered;
    const std::string& strOther = m_strOther;
    ASSERT_TRUE(IsFolder(strSlow));
    {
        CHeldStatus held(strSlow);
        // Its fresh answer is late: the last one stands in.
        EXPECT_TRUE(FoldersAnswering({strSlow}, 0).front());
        ASSERT_TRUE(AskedEventually(strSlow, 2));
        m_clock.Set(START_MS + 999);
        EXPECT_EQ(FoldersAnswering({strSlow, strOther}, ANSWERS_COME_MS),
                  (std::vector<bool>{true, true}));
        // Pending for a second: a mount that hangs, whose folder is left out.
        m_clock.Set(START_MS + 1000);
        EXPECT_EQ(FoldersAnswering({strSlow, strOther}, ANSWERS_COME_MS),
                  (std::vector<bool>{false, true}));
        // One thread holds the path, however many calls ask.
        EXPECT_EQ(TimesAsked(strSlow), 2);
    }
    EXPECT_TRUE(AnsweredEventually(strSlow));
}

TEST_F(folder_check_timed_test, no_recent_answer_leaves_a_late_one_out) {
    const std::string& strOld = m_strAnswered;
    const std::string& strNever = m_strOther;
    ASSERT_TRUE(IsFolder(strOld));
    m_clock.Set(START_MS + 60 * 1000);
    {
        CHeldStatus heldNever(strNever);
        EXPECT_FALSE(FoldersAnswering({strNever}, 0).front());
    }
    EXPECT_TRUE(AnsweredEventually(strNever));
    {
        CHeldStatus heldOld(strOld);
        EXPECT_FALSE(FoldersAnswering({strOld}, 0).front());
    }
    EXPECT_TRUE(AnsweredEventually(strOld));
}

TEST(folder_check_test, a_refused_thread_gives_no_folder) {
    CTempTree tree;
    tree.Folder("folder");
    const std::string strFolder = tree.Path("folder");
    ASSERT_TRUE(IsFolder(strFolder));
    {
        CCallFailure refused("pthread_create", EAGAIN);
        EXPECT_FALSE(IsFolder(strFolder));
    }
    EXPECT_TRUE(IsFolder(strFolder));
}

} // namespace

// The status call FolderCheck.cpp makes, asking the real disk.
DWORD GetFileAttributesA(const char* pszPath) {
    Statuses& statuses = TheStatuses();
    {
        std::unique_lock hold(statuses.lock);
        ++statuses.asked[pszPath];
        statuses.changed.notify_all();
        statuses.changed.wait(hold, [&] { return statuses.strHeld != pszPath; });
    }
    struct stat status {};
    if (::stat(pszPath, &status) != 0)
        return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}
