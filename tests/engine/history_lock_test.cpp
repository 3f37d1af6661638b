// The window and velbrina-draw making no-repeat draws of one search at the same
// moment: the second starts right after the first has read the history, or
// right before the first adds its draw to it.
#include "engine/DrawHistory.h"
#include "engine/PathHash.h"
#include "engine/SearchJob.h"
#include "engine/SearchKey.h"
#include "support/ClockOverride.h"
#include "support/SecondWriter.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Another search's key, of no folder of the tree.
constexpr std::uint64_t ELSEWHERE = 7;

std::uint64_t HashBelow(const SearchJob& job, const std::string& strPath) {
    std::uint64_t nHash = 0;
    EXPECT_TRUE(HashOfPathBelow(job.walk.szFolder, strPath, nHash)) << strPath;
    return nHash;
}

void NameSearch(SearchJob& job, const CTempTree& tree) {
    job.walk.szFolder = tree.Path("music");
    job.walk.szWildCard = "*.mp3";
    job.bNoRepeat = 1;
    job.szHistoryFile = tree.Path("state/velbrina/draw-history");
}

TEST(history_lock_test, two_draws_at_once_draw_different_files_and_both_are_kept) {
    struct Row {
        const char* pszName;
        const char* pszCall;
    };
    const Row rows[] = {
        {"after the first has read the history", "close"},
        {"before the first adds its draw", "write"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        faults::Reset();
        CTempTree tree;
        tree.Files({"music/1.mp3", "music/2.mp3"});
        SearchJob first;
        NameSearch(first, tree);
        // Another search's round, which neither draw may lose.
        {
            CDrawHistory history(first.szHistoryFile);
            ASSERT_EQ(history.Load(), HistoryLoad::Kept);
            history.Add(ELSEWHERE, 42);
            ASSERT_TRUE(history.Save());
        }
        first.bNoRepeat = 0;
        SearchWorker(&first);
        ASSERT_EQ(first.dwFound, 2u);
        first.bNoRepeat = 1;

        // Both fractions 0: each draws the first file of the walk that its
        // history leaves.
        SearchJob second;
        NameSearch(second, tree);
        WalkIntoTables(second);
        CSecondWriter writer(row.pszCall, 1, [&] { DrawFromTables(second); });
        DrawFromTables(first);
        ASSERT_TRUE(writer.Join()) << "the second draw never started";

        EXPECT_NE(first.szResult, second.szResult);
        EXPECT_EQ((std::set<std::string>{first.szResult, second.szResult}),
                  (std::set<std::string>{tree.Path("music/1.mp3"), tree.Path("music/2.mp3")}));
        EXPECT_EQ(first.bHistorySaved, 1);
        EXPECT_EQ(second.bHistorySaved, 1);
        EXPECT_EQ(first.dwRemaining, 1u);
        EXPECT_EQ(second.dwRemaining, 0u) << "the second draw saw the first one's file";
        CDrawHistory history(first.szHistoryFile);
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        EXPECT_EQ(history.Drawn(SearchHistoryKey(first.walk)),
                  (std::vector<std::uint64_t>{HashBelow(first, first.szResult),
                                              HashBelow(first, second.szResult)}));
        EXPECT_EQ(history.Drawn(ELSEWHERE), std::vector<std::uint64_t>{42});
    }
}

// While one lives, the clock stands still but for the sleeps: each is made
// instant and moves the clock on by nStepMs instead. Its end resets the faults.
class CSleepsMoveTheClock {
  public:
    explicit CSleepsMoveTheClock(std::uint64_t nStepMs)
        : m_clock(kStartMs), m_nStepMs(nStepMs), m_instant("nanosleep", EINVAL) {
        Arm();
    }
    ~CSleepsMoveTheClock() { faults::Reset(); }
    CSleepsMoveTheClock(const CSleepsMoveTheClock&) = delete;
    CSleepsMoveTheClock& operator=(const CSleepsMoveTheClock&) = delete;

    // How far the sleeps have moved the clock.
    std::uint64_t Moved() const { return m_nMoved; }

  private:
    void Arm() {
        faults::Before("nanosleep", 1, [this] {
            m_nMoved += m_nStepMs;
            m_clock.Set(kStartMs + m_nMoved);
            Arm();
        });
    }

    static constexpr std::uint64_t kStartMs = 5000;
    CClockOverride m_clock;
    std::uint64_t m_nStepMs;
    std::uint64_t m_nMoved = 0;
    CCallFailure m_instant;
};

// A holder of the lock that was stopped (Ctrl-Z) or hangs used to hold every
// other draw for ever, with no word. The draw waits about two seconds on the
// clock, however long each of its sleeps takes (here each moves a clock of the
// test's own on by less or more than the draw asks for), then draws without
// the history: its files are still left out, but nothing is kept.
TEST(history_lock_test, a_stopped_holder_holds_a_draw_up_two_seconds_at_most) {
    faults::Reset();
    CTempTree tree;
    tree.Files({"music/1.mp3", "music/2.mp3", "music/3.mp3"});
    SearchJob job;
    NameSearch(job, tree);
    job.dRandom = 0.0;
    SearchWorker(&job);
    ASSERT_EQ(job.bHistorySaved, 1);
    const std::string strFirst = job.szResult;
    const std::string strBefore = tree.Contents("state/velbrina/draw-history");

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        int fd = ::open((job.szHistoryFile + ".lock").c_str(), O_RDWR);
        char c = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    // The README's "about 2 s": within 50 ms of it, and the last sleep's step.
    constexpr std::uint64_t kWaitMs = 2000;
    for (std::uint64_t nStepMs : {3u, 10u, 70u}) {
        SCOPED_TRACE(nStepMs);
        std::uint64_t nWaited = 0;
        {
            CSleepsMoveTheClock sleeps(nStepMs);
            job.dRandom = 0.0;
            DrawFromTables(job);
            nWaited = sleeps.Moved();
        }
        EXPECT_GE(nWaited, kWaitMs - 50);
        EXPECT_LE(nWaited, kWaitMs + 50 + nStepMs);
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    EXPECT_NE(job.szResult, strFirst) << "the history was still read";
    EXPECT_EQ(job.bHistorySaved, 0);
    EXPECT_EQ(job.dwRemaining, 1u);
    EXPECT_EQ(tree.Contents("state/velbrina/draw-history"), strBefore);
}

// A stop (検索を中止, or the window's close) ends the wait for the lock at once.
TEST(history_lock_test, a_stop_ends_the_wait_for_the_lock) {
    faults::Reset();
    CTempTree tree;
    tree.Files({"music/1.mp3", "music/2.mp3"});
    SearchJob job;
    NameSearch(job, tree);
    CDrawHistory holder(job.szHistoryFile);
    ASSERT_EQ(holder.Load(), HistoryLoad::Kept);
    faults::Before("nanosleep", 3, [&] { job.bStop = 1; });
    SearchWorker(&job);
    EXPECT_EQ(faults::Calls("nanosleep"), 3);
    EXPECT_EQ(job.dwFound, 2u) << "the stop came after the walk";
    EXPECT_NE(job.szResult, "");
    EXPECT_EQ(job.bHistorySaved, 0);
    faults::Reset();
}

// The options dialog's clear button runs on the window's thread, which must
// never wait on the lock: held by another, the clear fails at once.
TEST(history_lock_test, a_clear_from_the_window_tries_the_lock_once) {
    faults::Reset();
    CTempTree tree;
    tree.Files({"music/1.mp3"});
    SearchJob job;
    NameSearch(job, tree);
    SearchWorker(&job);
    ASSERT_EQ(job.bHistorySaved, 1);
    {
        CDrawHistory holder(job.szHistoryFile);
        ASSERT_EQ(holder.Load(), HistoryLoad::Kept);
        EXPECT_FALSE(ForgetSearchHistory(job, false));
        EXPECT_EQ(faults::Calls("nanosleep"), 0);
    }
    EXPECT_TRUE(ForgetSearchHistory(job, false));
    CDrawHistory history(job.szHistoryFile);
    ASSERT_EQ(history.Load(), HistoryLoad::Kept);
    EXPECT_TRUE(history.Drawn(SearchHistoryKey(job.walk)).empty());
    faults::Reset();
}

} // namespace
