// Two searches in one process at once, each on a thread of its own and on a
// tree of its own: each comes out exactly as the same search run alone, its
// tables, count, pick and no-repeat history included.
#include "engine/DrawHistory.h"
#include "engine/SearchJob.h"
#include "engine/SearchKey.h"
#include "engine/SearchTables.h"
#include "platform/system/process/Thread.h"
#include "support/ListingObserver.h"
#include "support/TempTree.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct SearchResult {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    DWORD dwFound;
    std::uint8_t bComplete;
    std::string strResult;
    std::vector<std::uint64_t> drawn;
    bool operator==(const SearchResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SearchResult& result) {
    return out << result.folders.size() << " folders, " << result.files.size() << " files, found "
               << result.dwFound << ", complete " << int(result.bComplete) << ", drew "
               << result.strResult << ", " << result.drawn.size() << " in the history";
}

// Folders of nWide subfolders, two levels deep, each with a few files; the
// two trees differ in their names, shapes and counts.
void MakeTree(const CTempTree& tree, const std::string& strTag, int nWide) {
    for (int i = 0; i < nWide; ++i)
        for (int j = 0; j < nWide / 2 + 1; ++j)
            for (int k = 0; k < 3; ++k)
                tree.File(strTag + std::to_string(i) + "/" + std::to_string(j) + "/" + strTag +
                          std::to_string(k) + (k == 2 ? ".txt" : ".ogg"));
}

void Describe(SearchJob& job, const CTempTree& tree, const std::string& strHistory,
              unsigned nThreads, double dRandom) {
    job.walk.szFolder = tree.Root();
    job.walk.szWildCard = "*.ogg";
    job.walk.bSubFolder = 1;
    job.nListingThreads = nThreads;
    job.dRandom = dRandom;
    job.bNoRepeat = 1;
    job.szHistoryFile = tree.Path(strHistory);
}

SearchResult ResultOf(const SearchJob& job) {
    SearchResult result{{}, {}, job.dwFound, job.bComplete, job.szResult, {}};
    const SearchTables& tables = job.tables;
    for (std::size_t i = 0; i < tables.folderTable.GetSize(); ++i)
        BuildFolderPath(tables, static_cast<std::int32_t>(i), result.folders.emplace_back());
    for (std::size_t k = 0; k < tables.fileTable.GetSize(); ++k)
        BuildFilePath(tables, k, result.files.emplace_back());
    CDrawHistory history(HistoryPathOf(job));
    EXPECT_EQ(history.Load(), HistoryLoad::Kept);
    result.drawn = history.Drawn(SearchHistoryKey(job.walk));
    return result;
}

// Holds each walk as it opens its nAt-th folder until the other walk has
// opened its own: from then on both walks are under way at the same time.
class CMeeting final : public CListingObserver {
  public:
    CMeeting(std::string strFirstRoot, std::string strSecondRoot, int nAt)
        : m_roots{std::move(strFirstRoot), std::move(strSecondRoot)}, m_nAt(nAt) {}

    void OnOpenListing(const char* pszFolder) override {
        const std::string strFolder = pszFolder;
        for (int n = 0; n < 2; ++n) {
            if (strFolder != m_roots[n] && strFolder.rfind(m_roots[n] + "/", 0) != 0)
                continue;
            std::unique_lock<std::mutex> lock(m_lock);
            if (++m_opened[n] != m_nAt)
                return;
            m_changed.notify_all();
            // Bounded: a walk that never comes fails the test, it does not hang it.
            m_bMet = m_changed.wait_for(lock, std::chrono::seconds(10),
                                        [&] { return m_opened[1 - n] >= m_nAt; });
            return;
        }
    }

    bool Met() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_bMet;
    }

  private:
    std::string m_roots[2];
    int m_nAt;
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_opened[2] = {0, 0};
    bool m_bMet = false;
};

TEST(two_searches_test, two_searches_at_once_each_find_and_draw_what_they_find_alone) {
    struct Row {
        const char* pszWhy;
        unsigned nFirstThreads;
        unsigned nSecondThreads;
    };
    const Row rows[] = {
        {"both on their workers alone", 1, 1},
        {"one reading ahead", 1, 4},
        {"both reading ahead", 4, 3},
    };
    CTempTree firstTree, secondTree;
    MakeTree(firstTree, "a", 9);
    MakeTree(secondTree, "bb", 6);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszWhy);
        // A history of its own for each row.
        const std::string strHistory = std::string("history of ") + row.pszWhy;

        // Each alone, first: the history each draw writes is then removed,
        // so that the searches at once draw from the same (empty) ones.
        SearchResult alone[2];
        {
            SearchJob job;
            Describe(job, firstTree, strHistory, row.nFirstThreads, 0.37);
            SearchWorker(&job);
            alone[0] = ResultOf(job);
            ASSERT_TRUE(ForgetSearchHistory(job));
        }
        {
            SearchJob job;
            Describe(job, secondTree, strHistory, row.nSecondThreads, 0.81);
            SearchWorker(&job);
            alone[1] = ResultOf(job);
            ASSERT_TRUE(ForgetSearchHistory(job));
        }
        ASSERT_NE(alone[0].files, alone[1].files);
        ASSERT_EQ(alone[0].drawn.size(), 1u);

        SearchJob jobs[2];
        Describe(jobs[0], firstTree, strHistory, row.nFirstThreads, 0.37);
        Describe(jobs[1], secondTree, strHistory, row.nSecondThreads, 0.81);
        std::unique_ptr<CWinThread> workers[2];
        {
            CMeeting meeting(firstTree.Root(), secondTree.Root(), 5);
            for (int n = 0; n < 2; ++n) {
                workers[n] = AfxBeginThread(SearchWorker, &jobs[n]);
                ASSERT_NE(workers[n], nullptr);
            }
            for (auto& pWorker : workers)
                pWorker.reset();
            EXPECT_TRUE(meeting.Met()) << "the two walks never ran at the same time";
        }
        for (int n = 0; n < 2; ++n)
            EXPECT_EQ(ResultOf(jobs[n]), alone[n]) << "search " << n;
    }
}

} // namespace
