// What a job's no-repeat draws know of the history from one draw to the next,
// and what other programs write to it meanwhile: the history read while the
// walk runs, the files the walk leaves out as it goes, and the locked draw
// that reads only the records added since it last read or wrote. Each case is
// held against a job that reads everything afresh.
#include "engine/DrawHistory.h"
#include "engine/MersenneTwister.h"
#include "engine/PathHash.h"
#include "engine/SearchJob.h"
#include "engine/SearchKey.h"
#include "support/TempTree.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class known_round_test : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 12; ++i)
            m_tree.File("music/" + std::string(i % 3 == 0 ? "sub/" : "") + std::to_string(i) +
                        ".mp3");
        Describe(m_job, "history");
    }

    void Describe(SearchJob& job, const std::string& strHistory) const {
        job.walk.szFolder = m_tree.Path("music");
        job.walk.szWildCard = "*.mp3";
        job.walk.bSubFolder = 1;
        job.bNoRepeat = 1;
        job.szHistoryFile = m_tree.Path(strHistory);
    }

    // Another program's draw of the file at strPath, or the end of its round.
    void OtherDraws(const std::string& strPath) const {
        CDrawHistory history(m_job.szHistoryFile);
        ASSERT_EQ(history.Load(), HistoryLoad::Kept);
        std::uint64_t nHash = 0;
        ASSERT_TRUE(HashOfPathBelow(m_job.walk.szFolder, strPath, nHash));
        history.Add(SearchHistoryKey(m_job.walk), nHash);
        ASSERT_TRUE(history.Save());
    }
    void OtherEndsTheRound() const { ASSERT_TRUE(ForgetSearchHistory(m_job)); }

    struct Drawn {
        std::vector<std::string> paths;
        DWORD dwRemaining;
        bool operator==(const Drawn&) const = default;
    };

    // nCount files drawn at dRandom and the fractions after it, by a job that
    // knows nothing yet, of a copy of the history, from tables of its own
    // that hold what m_job's hold (the tree does not change): what m_job's
    // next draw must give.
    Drawn FreshDraw(double dRandom, std::size_t nCount = 1) const {
        std::filesystem::copy_file(m_job.szHistoryFile, m_tree.Path("copy"),
                                   std::filesystem::copy_options::overwrite_existing);
        SearchJob fresh;
        Describe(fresh, "copy");
        WalkIntoTables(fresh);
        return DrawSeveral(fresh, dRandom, nCount);
    }

    // m_job's draw from the tables it has, or after a walk with the history
    // read meanwhile, as velbrina-draw makes it.
    Drawn Draw(double dRandom, std::size_t nCount, bool bWalk) {
        if (bWalk) {
            ReadHistoryAhead(m_job);
            WalkIntoTables(m_job);
        }
        return DrawSeveral(m_job, dRandom, nCount);
    }

    static Drawn DrawSeveral(SearchJob& job, double dRandom, std::size_t nCount) {
        CMersenneTwister random;
        random.Seed(static_cast<unsigned>(dRandom * 1e9));
        bool bFirst = true;
        Drawn drawn;
        DrawSeveralFromTables(
            job, nCount,
            [&] {
                const double dNext = bFirst ? dRandom : random.NextFraction();
                bFirst = false;
                return dNext;
            },
            drawn.paths);
        drawn.dwRemaining = job.dwRemaining;
        EXPECT_EQ(job.bHistorySaved, 1);
        return drawn;
    }

    CTempTree m_tree;
    SearchJob m_job;
};

// Draws that follow one another, walked afresh or locked, of one file or of
// several across the end of a round, with other programs drawing and ending
// rounds between them: each one leaves out exactly what the file says, as a
// job that read it whole would.
TEST_F(known_round_test, each_draw_leaves_out_what_the_file_holds_whatever_others_wrote) {
    CMersenneTwister random;
    random.Seed(20261226);
    // The walk's first draw begins the file.
    Draw(0.5, 1, true);
    for (int nDraw = 0; nDraw < 60; ++nDraw) {
        SCOPED_TRACE("draw " + std::to_string(nDraw));
        const int nOther = nDraw % 5;
        if (nOther == 1) {
            // Another program's draw of a file that this one may still draw.
            OtherDraws(FreshDraw(random.NextFraction()).paths[0]);
        } else if (nOther == 3 && nDraw % 15 == 3) {
            OtherEndsTheRound();
        }
        const double dRandom = random.NextFraction();
        const std::size_t nCount = nDraw % 7 == 6 ? 8 : 1;
        const Drawn expected = FreshDraw(dRandom, nCount);
        EXPECT_EQ(Draw(dRandom, nCount, nDraw % 4 == 0), expected);
    }
}

// The walk took the history's files from the read ahead; another program drew
// before the draw had the lock. Its file is left out all the same.
TEST_F(known_round_test, a_draw_between_the_read_ahead_and_the_lock_is_left_out) {
    // Every file drawn but two, then one of those by another program.
    WalkIntoTables(m_job);
    SearchJob first;
    Describe(first, "history");
    WalkIntoTables(first);
    std::vector<std::string> all;
    CMersenneTwister random;
    random.Seed(1);
    DrawSeveralFromTables(
        first, m_job.dwFound - 2, [&] { return random.NextFraction(); }, all);
    ASSERT_EQ(first.dwRemaining, 2u);

    m_job.dRandom = 0.0;
    ReadHistoryAhead(m_job);
    WalkIntoTables(m_job);
    const Drawn others = FreshDraw(0.0);
    ASSERT_EQ(others.dwRemaining, 1u);
    OtherDraws(others.paths[0]);
    DrawFromTables(m_job);
    EXPECT_NE(m_job.szResult, others.paths[0]);
    EXPECT_EQ(m_job.dwRemaining, 0u);
    EXPECT_EQ(m_job.bNewRound, 0);
}

// The window walks the same folder again with the same job (no read ahead): a
// file removed before the drawn one moves every later file up one place in
// the new tables, so the places the last draw marked are no longer its files.
TEST_F(known_round_test, a_new_walk_of_the_search_leaves_out_its_files_not_their_old_places) {
    WalkIntoTables(m_job);
    const Drawn first = DrawSeveral(m_job, 0.5, 1);
    // The walk's first file, which the draw left.
    const std::string strGone = FreshDraw(0.0).paths[0];
    ASSERT_NE(strGone, first.paths[0]);
    ASSERT_TRUE(std::filesystem::remove(strGone));

    WalkIntoTables(m_job);
    ASSERT_EQ(m_job.dwFound, 11u);
    const Drawn expected = FreshDraw(0.5, 10);
    EXPECT_EQ(std::count(expected.paths.begin(), expected.paths.end(), first.paths[0]), 0);
    EXPECT_EQ(DrawSeveral(m_job, 0.5, 10), expected);
}

} // namespace
