// velbrina-draw --by-folder against a model on seeded random trees: with a
// seed, each pick takes two fractions, a folder among those holding a file
// not yet picked and then a file of it, so -n draws exactly the model's
// files in its order, on one thread and with read-ahead; with --no-repeat
// among the files that the round has not drawn.
#include "draw_run.h"
#include "support/DrawModel.h"
#include "support/RandomTree.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Ended(const std::vector<std::string>& paths, char cEnd) {
    std::string text;
    for (const std::string& strPath : paths)
        text += strPath + cEnd;
    return text;
}

TEST(draw_by_folder_test, a_seeded_draw_picks_a_folder_then_a_file_as_the_model_does) {
    DrawSetting unprivileged;
    unprivileged.bUnprivileged = true;
    for (std::uint32_t nSeed = 1; nSeed <= 3; ++nSeed) {
        SCOPED_TRACE(testing::Message() << "seed " << nSeed);
        CTempTree tree;
        CRandomTree made(tree.Root(), nSeed, RandomTreeShape{40, 4000});
        tree.OpenToAll();
        std::vector<std::string> order;
        {
            CWithoutPrivileges asTheChild;
            order = ModelWalk(tree.Root(), WalkModelOptions{});
        }
        for (const char* pszCount : {"1", "7", "4000000000"}) {
            const std::vector<std::string> model =
                ModelByFolderDraws(order, nSeed, std::strtoul(pszCount, nullptr, 10));
            for (const char* pszJobs : {"1", "8"}) {
                SCOPED_TRACE(testing::Message() << "-n " << pszCount << " -j " << pszJobs);
                const DrawOutcome drawn =
                    RunDraw({"-s", "-0", "-q", "--by-folder", "-n", pszCount, "-j", pszJobs,
                             "--seed", std::to_string(nSeed), tree.Root()},
                            unprivileged);
                EXPECT_EQ(drawn.nStatus, order.empty() ? 1 : 0) << drawn.strErr;
                EXPECT_TRUE(drawn.strOut == Ended(model, '\0'))
                    << "drawn " << std::count(drawn.strOut.begin(), drawn.strOut.end(), '\0')
                    << " of " << model.size();
            }
        }
    }
}

TEST(draw_by_folder_test, no_repeat_picks_among_the_files_the_round_has_not_drawn) {
    CTempTree tree;
    tree.Files(
        {"m/a/1", "m/a/2", "m/a/3", "m/a/4", "m/a/5", "m/a/6", "m/b/1", "m/c/1", "m/c/2", "m/top"});
    const std::string strState = tree.Path("state");
    ::setenv("XDG_STATE_HOME", strState.c_str(), 1);
    const std::vector<std::string> order = ModelWalk(tree.Path("m"), WalkModelOptions{});
    std::set<std::string> history;
    for (std::uint32_t nSeed : {5u, 6u, 7u}) {
        SCOPED_TRACE(testing::Message() << "seed " << nSeed);
        const std::vector<std::string> model = ModelByFolderDraws(order, nSeed, 3, history);
        const DrawOutcome drawn = RunDraw({"-s", "-q", "--by-folder", "--no-repeat", "-n", "3",
                                           "--seed", std::to_string(nSeed), tree.Path("m")});
        EXPECT_EQ(drawn.nStatus, 0) << drawn.strErr;
        EXPECT_EQ(drawn.strOut, Ended(model, '\n'));
        history.insert(model.begin(), model.end());
    }
    ::unsetenv("XDG_STATE_HOME");
}

} // namespace
