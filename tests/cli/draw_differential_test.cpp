// velbrina-draw with read-ahead helpers against itself on one thread, on the
// seeded random trees of tests/support/RandomTree.h: drawing every file
// (--count above the number of files) prints every path, in the same order,
// whatever the number of threads, and each path once and only the files the
// tree holds.
//
// The suite runs a few seeds; VELBRINA_WALK_SEEDS=FIRST:COUNT runs others
// (bench/walk_differential.sh runs many).
#include "draw_run.h"
#include "support/RandomTree.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The paths of a --print0 output.
std::vector<std::string> Paths(const std::string& strOut) {
    std::vector<std::string> paths;
    for (std::size_t nAt = 0; nAt < strOut.size();) {
        std::size_t nEnd = strOut.find('\0', nAt);
        paths.push_back(strOut.substr(nAt, nEnd - nAt));
        nAt = nEnd + 1;
    }
    return paths;
}

TEST(draw_differential_test, every_job_count_draws_as_one_job_and_the_tree_holds) {
    const auto [nFirst, nCount] = RandomTreeSeeds(3);
    DrawSetting unprivileged;
    unprivileged.bUnprivileged = true;
    for (std::uint32_t nSeed = nFirst; nSeed < nFirst + nCount; ++nSeed) {
        SCOPED_TRACE("seed " + std::to_string(nSeed));
        CTempTree tree;
        CRandomTree made(tree.Root(), nSeed, RandomTreeShape{});
        tree.OpenToAll();
        auto draw = [&](const char* pszJobs) {
            return RunDraw({"-s", "-0", "-n", "4000000000", "--seed", std::to_string(nSeed), "-j",
                            pszJobs, tree.Root()},
                           unprivileged);
        };
        std::vector<std::string> model;
        {
            CWithoutPrivileges asTheChild;
            model = ModelWalk(tree.Root(), WalkModelOptions{});
        }
        // A tree may hold no file: nothing is drawn then.
        const int nStatus = model.empty() ? 1 : 0;
        const DrawOutcome one = draw("1");
        ASSERT_EQ(one.nStatus, nStatus) << one.strErr;
        std::vector<std::string> drawn = Paths(one.strOut);
        std::sort(drawn.begin(), drawn.end());
        std::sort(model.begin(), model.end());
        ASSERT_TRUE(drawn == model) << drawn.size() << " drawn of " << model.size() << " files";
        for (const char* pszJobs : {"2", "8", "64"}) {
            SCOPED_TRACE(std::string(pszJobs) + " jobs");
            const DrawOutcome many = draw(pszJobs);
            EXPECT_EQ(many.nStatus, nStatus) << many.strErr;
            EXPECT_TRUE(many.strOut == one.strOut)
                << Paths(many.strOut).size() << " paths where " << drawn.size() << " are due";
        }
    }
}

} // namespace
