// The window and velbrina-draw making no-repeat draws of one search at the same
// moment: the second starts right after the first has read the history, or
// right before the first renames its new one over it.
#include "engine/DrawHistory.h"
#include "engine/SearchJob.h"
#include "support/SecondWriter.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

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
        {"before the first renames", "rename"},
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
            ASSERT_TRUE(history.Load());
            history.Add("000\t/elsewhere\t*\t", "/elsewhere/kept.mp3");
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
        ASSERT_TRUE(history.Load());
        EXPECT_EQ(history.Drawn(SearchHistoryKey(first.walk)),
                  (std::vector<std::string>{first.szResult, second.szResult}));
        EXPECT_EQ(history.Drawn("000\t/elsewhere\t*\t"),
                  std::vector<std::string>{"/elsewhere/kept.mp3"});
    }
}

} // namespace
