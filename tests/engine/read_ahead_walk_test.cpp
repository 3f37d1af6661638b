// The walk with read-ahead helpers against the walk on one thread: on trees
// that hold what a walk can meet, every table, count, pick and stop comes out
// the same, the helpers start and end when they should, and a walk without
// them still works.
#include "engine/SearchJob.h"
#include "engine/SearchTables.h"
#include "platform/system/listing/Listing.h"
#include "platform/system/messages/WindowHandle.h"
#include "platform/system/process/Thread.h"
#include "support/DeepTree.h"
#include "support/ListingObserver.h"
#include "support/MessageQueue.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The threads of this process, as the system counts them.
int ThreadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

// Notes the number of threads when the worker's completion is called. A thread
// that has been joined is gone for the program, but the kernel may count it
// for a moment more, so the count is read again, for at most a fifth of a
// second, until it is back to the number there was when the walk began; a
// helper that was never joined stays, and is counted.
class CNoticeThreads {
  public:
    CNoticeThreads() : m_nAtStart(ThreadCount()) {}
    void operator()() {
        m_nThreads = ThreadCount();
        for (int i = 0; i < 200 && m_nThreads > m_nAtStart; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_nThreads = ThreadCount();
        }
    }
    int m_nAtStart;
    int m_nThreads = -1;
};

struct WalkResult {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    DWORD dwFound;
    std::uint8_t bComplete;
    std::string strResult;
    bool operator==(const WalkResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WalkResult& result) {
    out << result.folders.size() << " folders, " << result.files.size() << " files, found "
        << result.dwFound << ", complete " << int(result.bComplete) << ", drew "
        << result.strResult;
    return out;
}

// Runs the worker on this thread, as its own thread would.
WalkResult Walk(const std::string& strRoot, unsigned nThreads, SearchJob* pJob = nullptr,
                int* pThreadsAtNotice = nullptr) {
    SearchJob ownJob;
    SearchJob& job = pJob ? *pJob : ownJob;
    CNoticeThreads notice;
    job.fnDone = [&notice] { notice(); };
    job.walk.szFolder = strRoot;
    job.walk.szWildCard = "*.mp3";
    job.walk.bSubFolder = 1;
    job.dRandom = 0.61;
    job.nListingThreads = nThreads;
    SearchWorker(&job);
    job.fnDone = nullptr;
    if (pThreadsAtNotice)
        *pThreadsAtNotice = notice.m_nThreads;
    WalkResult result{{}, {}, job.dwFound, job.bComplete, job.szResult};
    const SearchTables& tables = job.tables;
    for (std::size_t i = 0; i < tables.folderTable.GetSize(); ++i) {
        result.folders.emplace_back();
        BuildFolderPath(tables, static_cast<std::int32_t>(i), result.folders.back());
    }
    for (std::size_t k = 0; k < tables.fileTable.GetSize(); ++k) {
        std::string strPath;
        BuildFolderPath(tables, tables.fileTable.GetAt(k).nParent, strPath);
        result.files.push_back(strPath + "/" + tables.fileTable.GetAt(k).pszName);
    }
    return result;
}

// One helper, two, and eight: each against the walk on one thread.
const unsigned HELPER_COUNTS[] = {1, 2, 8};

// Folders enough that the helpers fill their window: nWide folders below the
// root, each with a file and two folders of two files.
void MakeWideTree(const CTempTree& tree, const std::string& strBelow, int nWide) {
    for (int i = 0; i < nWide; ++i) {
        std::string folder = strBelow + "w" + std::to_string(i);
        tree.Files({folder + "/a.mp3", folder + "/x/b.mp3", folder + "/x/c.txt",
                    folder + "/y/d.mp3", folder + "/y/e.mp3"});
    }
}

TEST(read_ahead_walk_test, tables_are_those_of_the_walk_on_one_thread) {
    struct Row {
        const char* pszTree;
        std::function<void(CTempTree&)> make;
        bool bUnprivileged;
    } rows[] = {
        {"plain folders, more than the window", [](CTempTree& tree) { MakeWideTree(tree, "", 90); },
         false},
        {"links, two paths to one folder, cycles",
         [](CTempTree& tree) {
             MakeWideTree(tree, "", 20);
             tree.Files({"real/r.mp3", "real/inner/i.mp3", "w3/deep/z.mp3"});
             tree.Link("w0/to_real", "../real");
             tree.Link("w5/x/to_inner", "../../real/inner");
             tree.Link("w7/to_deep", "../w3/deep");
             tree.Link("real/inner/up", "../..");
             tree.Link("w9/self", ".");
             tree.Link("w9/root", tree.Root());
             tree.Link("w2/dangling", "gone");
             tree.Link("w2/file_link.mp3", "a.mp3");
         },
         false},
        {"unreadable folders",
         [](CTempTree& tree) {
             MakeWideTree(tree, "", 30);
             tree.Files({"w4/locked/hidden.mp3", "w4/locked/below/more.mp3", "w20/x/shut/s.mp3"});
             tree.Lock("w4/locked");
             tree.Lock("w20/x/shut");
             tree.OpenToAll();
         },
         true},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.pszTree);
        CTempTree tree;
        row.make(tree);
        std::optional<CWithoutPrivileges> unprivileged;
        if (row.bUnprivileged)
            unprivileged.emplace();
        WalkResult reference = Walk(tree.Root(), 1);
        EXPECT_EQ(reference.bComplete, 1);
        EXPECT_GT(reference.dwFound, 0u);
        for (unsigned nHelpers : HELPER_COUNTS)
            EXPECT_EQ(Walk(tree.Root(), nHelpers + 1), reference) << nHelpers << " helpers";
    }
}

TEST(read_ahead_walk_test, paths_longer_than_the_system_takes_at_once_are_walked) {
    CTempTree tree;
    // 30 levels of 200-byte names: the deepest path is over 6,000 bytes.
    CDeepTree deep(tree.Root(), 30, 200);
    WalkResult reference = Walk(tree.Root(), 1);
    EXPECT_EQ(reference.dwFound, 30u);
    EXPECT_EQ(reference.bComplete, 1);
    ASSERT_EQ(reference.files.size(), 30u);
    EXPECT_EQ(reference.files.back(), deep.Path(30) + "/f.mp3") << "kept whole";
    for (unsigned nHelpers : HELPER_COUNTS)
        EXPECT_EQ(Walk(tree.Root(), nHelpers + 1), reference) << nHelpers << " helpers";
    // A root of its own over the limit.
    WalkResult below = Walk(deep.Path(25), 1);
    EXPECT_EQ(below.dwFound, 6u);
    EXPECT_EQ(Walk(deep.Path(25), 9), below);
}

// Raises the stop flag at the nAt-th listing call of the walk (its openings,
// its further entries and its closings, counted from 1), on the walk's thread.
class CStopAtCall final : public CListingObserver {
  public:
    CStopAtCall(SearchJob& job, int nAt) : m_job(job), m_nAt(nAt) {}
    void OnOpenListing(const char*) override { Count(); }
    void OnNextEntry() override { Count(); }
    void OnCloseListing() override { Count(); }
    int m_nCalls = 0;

  private:
    void Count() {
        if (++m_nCalls == m_nAt)
            m_job.bStop = 1;
    }
    SearchJob& m_job;
    int m_nAt;
};

TEST(read_ahead_walk_test, a_stop_ends_the_walk_at_the_same_poll) {
    CTempTree tree;
    MakeWideTree(tree, "", 6);
    tree.Files({"w1/x/more/m.mp3", "w4/y/more/n.mp3"});
    int nCalls;
    {
        SearchJob job;
        CStopAtCall count(job, 0);
        Walk(tree.Root(), 1, &job);
        nCalls = count.m_nCalls;
    }
    ASSERT_GT(nCalls, 60);
    // A stop raised before the first poll, and one at every call after it.
    for (int nAt = 0; nAt <= nCalls; ++nAt) {
        SearchJob oneThread;
        oneThread.bStop = nAt == 0 ? 1 : 0;
        WalkResult reference;
        {
            CStopAtCall stop(oneThread, nAt);
            reference = Walk(tree.Root(), 1, &oneThread);
        }
        for (unsigned nHelpers : HELPER_COUNTS) {
            SearchJob job;
            job.bStop = nAt == 0 ? 1 : 0;
            CStopAtCall stop(job, nAt);
            EXPECT_EQ(Walk(tree.Root(), nHelpers + 1, &job), reference)
                << "stop at call " << nAt << ", " << nHelpers << " helpers";
        }
        // The last listing's end and its close come after the last poll.
        if (nAt >= nCalls - 1) {
            EXPECT_EQ(reference.bComplete, 1) << "raised after the last poll";
        } else {
            EXPECT_EQ(reference.bComplete, 0) << "stop at call " << nAt;
        }
    }
}

// Runs fnAct when the walk opens its nAt-th folder, before it is opened.
class CAtOpening final : public CListingObserver {
  public:
    CAtOpening(int nAt, std::function<void()> fnAct) : m_nAt(nAt), m_fnAct(std::move(fnAct)) {}
    void OnOpenListing(const char*) override {
        if (++m_nOpened == m_nAt)
            m_fnAct();
    }

  private:
    int m_nOpened = 0;
    int m_nAt;
    std::function<void()> m_fnAct;
};

TEST(read_ahead_walk_test, a_folder_that_vanishes_beyond_the_window_is_skipped_alike) {
    // More folders below the root than the helpers may read ahead of the walk
    // and the walk may take ahead of its need: the last of them is removed
    // when the walk opens its tenth folder, while helpers run, and yet before
    // any of them may have read it.
    const int nWide =
        static_cast<int>(CListingQueue::READ_AHEAD_FOLDERS + CListingQueue::READ_AHEAD_HELD) + 20;
    std::vector<WalkResult> results;
    for (unsigned nThreads : {1u, 2u, 3u, 9u}) {
        CTempTree tree;
        MakeWideTree(tree, "", nWide);
        std::string last;
        DIR* pDir = opendir(tree.Root().c_str());
        while (const dirent* pEntry = readdir(pDir))
            if (pEntry->d_name[0] != '.')
                last = pEntry->d_name;
        closedir(pDir);
        CAtOpening vanish(10, [&] { std::filesystem::remove_all(tree.Path(last)); });
        results.push_back(Walk(tree.Root(), nThreads));
        // The tree's own name differs from run to run; the rest must not.
        for (std::string& path : results.back().folders)
            path.erase(0, tree.Root().size());
        for (std::string& path : results.back().files)
            path.erase(0, tree.Root().size());
        results.back().strResult.erase(0, tree.Root().size());
        EXPECT_EQ(results.back().folders.size(), 1 + 3 * (nWide - 1) + 1)
            << "the vanished folder stays in the table, its own are never found";
    }
    for (std::size_t i = 1; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[0]) << "run " << i;
}

// Notes the number of threads at each opening.
class CThreadsAtOpening final : public CListingObserver {
  public:
    void OnOpenListing(const char*) override { m_counts.push_back(ThreadCount()); }
    std::vector<int> m_counts;
};

TEST(read_ahead_walk_test, helpers_start_at_the_second_folder_and_end_before_the_notice) {
    CTempTree tree;
    MakeWideTree(tree, "", 3);
    tree.Files({"lonely/only.mp3"});
    int nBefore = ThreadCount();
    // Three helpers, or as many as the cores leave beside the walk.
    const int nHelpers = static_cast<int>(std::min(4u, UsableCores())) - 1;
    struct Row {
        const char* pszWhy;
        std::string strRoot;
        unsigned nThreads;
        std::vector<int> added; // threads beside this one at each opening
    } rows[] = {
        {"a walk of one folder starts none", tree.Path("lonely"), 4, {0}},
        {"none before the second folder, the helpers from the third on", tree.Root(), 4,
         std::vector<int>{0, 0, nHelpers, nHelpers, nHelpers}},
        {"one thread is the walk's alone", tree.Root(), 1, std::vector<int>{0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        CThreadsAtOpening threads;
        int nAtNotice = -1;
        Walk(row.strRoot, row.nThreads, nullptr, &nAtNotice);
        ASSERT_GE(threads.m_counts.size(), row.added.size()) << row.pszWhy;
        for (std::size_t i = 0; i < row.added.size(); ++i)
            EXPECT_EQ(threads.m_counts[i] - nBefore, row.added[i])
                << row.pszWhy << ", opening " << i;
        EXPECT_EQ(nAtNotice, nBefore) << row.pszWhy << ": every helper gone before the notice";
    }
}

TEST(read_ahead_walk_test, the_default_follows_the_cores_the_process_may_use) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int nCores = CPU_COUNT(&all);
    EXPECT_EQ(DefaultListingThreads(), static_cast<unsigned>(std::min(nCores, 8)));
    EXPECT_EQ(DefaultListingThreads(true), static_cast<unsigned>(std::min(nCores, 16)));
    // Confined to its first one or two cores, as taskset would confine it.
    for (int nAllowed : {1, 2}) {
        if (nAllowed > nCores)
            continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int nCpu = 0, nTaken = 0; nTaken < nAllowed; ++nCpu)
            if (CPU_ISSET(nCpu, &all)) {
                CPU_SET(nCpu, &some);
                ++nTaken;
            }
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(DefaultListingThreads(), static_cast<unsigned>(nAllowed));
        EXPECT_EQ(DefaultListingThreads(true), static_cast<unsigned>(nAllowed));
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

// Holds the walk at its nAt-th opening until the test lets it go.
class CHoldAtOpening final : public CListingObserver {
  public:
    explicit CHoldAtOpening(int nAt) : m_nAt(nAt) {}
    void OnOpenListing(const char*) override {
        if (++m_nOpened != m_nAt)
            return;
        std::unique_lock lock(m_lock);
        m_bHeld = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_bReleased; });
    }
    void WaitUntilHeld() {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_bHeld; });
    }
    void Release() {
        std::lock_guard lock(m_lock);
        m_bReleased = true;
        m_changed.notify_all();
    }

  private:
    int m_nOpened = 0;
    int m_nAt;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_bHeld = false;
    bool m_bReleased = false;
};

// What the window's close does to a running search: raise the stop flag and
// wait for the worker's thread to end.
TEST(read_ahead_walk_test, a_close_during_the_walk_ends_the_helpers_with_the_worker) {
    CTempTree tree;
    MakeWideTree(tree, "", 40);
    int nBefore = ThreadCount();
    CMessageQueue notices;
    SearchJob job;
    constexpr UINT kDone = 0x8001;
    job.fnDone = [hWnd = notices.Handle()] { PostMessageA(hWnd, kDone, 0, 0); };
    job.walk.szFolder = tree.Root();
    job.walk.szWildCard = "*.mp3";
    job.walk.bSubFolder = 1;
    // Nine threads, or as many as there are cores to list on at once.
    const unsigned nThreads = std::min(9u, UsableCores());
    job.nListingThreads = nThreads;
    CHoldAtOpening hold(10);
    std::unique_ptr<CWinThread> pWorker = AfxBeginThread(SearchWorker, &job);
    ASSERT_NE(pWorker, nullptr);
    hold.WaitUntilHeld();
    EXPECT_EQ(ThreadCount() - nBefore, static_cast<int>(nThreads)) << "the worker and its helpers";
    job.bStop = 1;
    hold.Release();
    EXPECT_EQ(WaitForSingleObject(pWorker->m_hThread, INFINITE), WAIT_OBJECT_0);
    pWorker.reset();
    EXPECT_EQ(ThreadCount(), nBefore);
    QueuedMessage notice;
    ASSERT_TRUE(notices.WaitMessageFor(0, notice)) << "the completion is called on the way out";
    EXPECT_EQ(notice.message, kDone);
    EXPECT_EQ(job.bComplete, 0);
    EXPECT_FALSE(notices.WaitMessageFor(0, notice)) << "once";
}

TEST(read_ahead_walk_test, helpers_that_cannot_start_leave_the_walk_to_the_others) {
    if (UsableCores() < 2)
        GTEST_SKIP() << "one core: the walk lists alone";
    CTempTree tree;
    MakeWideTree(tree, "", 12);
    WalkResult reference = Walk(tree.Root(), 1);
    int nBefore = ThreadCount();
    struct Row {
        const char* pszWhy;
        int nFirstRefused; // the first thread start refused, counting from 1
        int nStarted;
    } rows[] = {
        {"no helper starts: the walk's own thread lists alone", 1, 0},
        {"the first helper starts, the others do not", 2, 1},
    };
    for (const Row& row : rows) {
        faults::Reset();
        faults::Inject({"pthread_create", row.nFirstRefused, EAGAIN, 100});
        CThreadsAtOpening threads;
        EXPECT_EQ(Walk(tree.Root(), 9), reference) << row.pszWhy;
        ASSERT_GT(threads.m_counts.size(), 2u);
        EXPECT_EQ(threads.m_counts[2] - nBefore, row.nStarted) << row.pszWhy;
        faults::Reset();
    }
}

// Reads that wait in the kernel, as on a network share: every close of a
// folder (a helper closes each folder it has read to its end) sleeps a moment
// first, on whichever thread makes it.
class CSlowCloses {
  public:
    CSlowCloses() { Arm(); }
    ~CSlowCloses() { faults::Reset(); }
    CSlowCloses(const CSlowCloses&) = delete;
    CSlowCloses& operator=(const CSlowCloses&) = delete;

  private:
    void Arm() {
        faults::Before("close", 1, [this] {
            Arm();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }
};

TEST(read_ahead_walk_test, helpers_are_added_while_reads_wait_up_to_the_count) {
    const int nDefault = static_cast<int>(DefaultListingThreads());
    if (nDefault < 2)
        GTEST_SKIP() << "one core: the default walk lists alone";
    // Enough folders that the helpers, decided on after 128 reads, have time
    // to be added one by one, even when the walk takes several folders read
    // ahead at once.
    CTempTree tree;
    MakeWideTree(tree, "", 400);
    WalkResult reference = Walk(tree.Root(), 1);
    const int nBefore = ThreadCount();
    struct Row {
        const char* pszWhy;
        bool bSlow;
        unsigned nThreads;
        // The most threads listing at once, the walk's own included.
        int nAtLeast;
        int nAtMost;
    } rows[] = {
        {"reads that wait bring more helpers than the default, up to the bound", true, 0,
         nDefault + 1, static_cast<int>(CListingQueue::MOST_LISTING_THREADS)},
        {"reads that do not wait keep to the default", false, 0, nDefault, nDefault},
        {"a count asked for is kept, waits or not", true, 3, 3, 3},
        {"a count above the cores keeps to the cores while reads do not wait", false,
         UsableCores() + 4, static_cast<int>(UsableCores()), static_cast<int>(UsableCores())},
        {"a count above the cores is reached while reads wait", true, UsableCores() + 4,
         static_cast<int>(UsableCores()) + 1, static_cast<int>(UsableCores()) + 4},
    };
    for (const Row& row : rows) {
#if defined(__SANITIZE_THREAD__)
        // The thread sanitizer's own locks sleep in the kernel during reads.
        if (!row.bSlow)
            continue;
#endif
        std::optional<CSlowCloses> slow;
        if (row.bSlow)
            slow.emplace();
        CThreadsAtOpening threads;
        EXPECT_EQ(Walk(tree.Root(), row.nThreads), reference) << row.pszWhy;
        slow.reset();
        ASSERT_FALSE(threads.m_counts.empty());
        int nMost =
            *std::max_element(threads.m_counts.begin(), threads.m_counts.end()) - nBefore + 1;
        EXPECT_GE(nMost, row.nAtLeast) << row.pszWhy;
        EXPECT_LE(nMost, row.nAtMost) << row.pszWhy;
    }
}

// A helper that the system pauses while it reads a folder, held here as it
// opens the folder: the walk, at its third opening, goes on once a helper
// is held, and lets it go a hundred openings later, past the window, so that
// the walk must have gone on without it all that time.
class CPausedHelper final : public CListingObserver {
  public:
    CPausedHelper() : m_walk(std::this_thread::get_id()) { PauseNextHelperRead(); }
    void OnOpenListing(const char*) override {
        ++m_nOpened;
        std::unique_lock lock(m_lock);
        if (m_nOpened == 3)
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_bHolding; });
        if (m_nOpened != 103)
            return;
        m_bWalkWentOn = m_bHolding;
        m_bReleased = true;
        m_changed.notify_all();
    }
    bool WalkWentOn() {
        std::lock_guard lock(m_lock);
        return m_bWalkWentOn;
    }

  private:
    // The walk's own openings are let through, each time waiting for the next
    // one.
    void PauseNextHelperRead() {
        faults::Before("open", 1, [this] {
            if (std::this_thread::get_id() == m_walk) {
                PauseNextHelperRead();
                return;
            }
            std::unique_lock lock(m_lock);
            m_bHolding = true;
            m_changed.notify_all();
            // A walk that waits for this helper never lets it go: the test
            // then does, after a while, and fails.
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_bReleased; });
            m_bHolding = false;
        });
    }

    int m_nOpened = 0;
    std::thread::id m_walk;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_bHolding = false;
    bool m_bReleased = false;
    bool m_bWalkWentOn = false;
};

TEST(read_ahead_walk_test, a_paused_helper_leaves_its_folder_to_the_walk) {
    if (UsableCores() < 2)
        GTEST_SKIP() << "one core: the walk lists alone";
    // More folders than the window: the paused helper's slot comes round again
    // while the helper still holds it.
    CTempTree tree;
    MakeWideTree(tree, "", static_cast<int>(CListingQueue::READ_AHEAD_FOLDERS) + 30);
    WalkResult reference = Walk(tree.Root(), 1);
    for (unsigned nHelpers : {1u, 2u}) {
        SCOPED_TRACE(std::to_string(nHelpers) + " helpers");
        faults::Reset();
        CPausedHelper paused;
        EXPECT_EQ(Walk(tree.Root(), nHelpers + 1), reference);
        EXPECT_TRUE(paused.WalkWentOn()) << "the walk waited for the paused helper";
        faults::Reset();
    }
}

} // namespace
