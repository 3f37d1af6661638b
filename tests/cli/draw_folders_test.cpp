// velbrina-draw with several folders against a model on seeded random trees:
// one breadth-first walk whose queue starts with the folders in the order
// given, a folder reached twice (given twice, one inside another, through a
// link) listed once; with a seed, -n draws exactly the model's files in its
// order, plain and --by-folder, on one thread and with read-ahead.
#include "draw_run.h"
#include "support/DrawModel.h"
#include "support/RandomTree.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Puts a NUL after each path, the last one too, as -0 prints them. No paths give an empty text.
std::string Ended(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& strPath : paths)
        text += strPath + '\0';
    return text;
}

TEST(draw_folders_test, several_folders_draw_as_one_walk_of_the_model) {
    DrawSetting unprivileged;
    unprivileged.bUnprivileged = true;
    CTempTree tree;
    tree.Folder("a");
    tree.Folder("b");
    // Different seeds, so that the two trees differ and swapping the folders changes the expected
    // order.
    CRandomTree a(tree.Path("a"), 3, RandomTreeShape{30, 3000});
    CRandomTree b(tree.Path("b"), 4, RandomTreeShape{30, 3000});
    // Fixed files, so that the folders named in the rows exist and hold something whatever the
    // random trees contain.
    tree.Files({"a/inner/1", "a/inner/2", "a/inner/deeper/3", "b/1", "b/sub/2", "b/sub/3"});
    ASSERT_EQ(::symlink(tree.Path("b").c_str(), tree.Path("to-b").c_str()), 0);
    tree.OpenToAll();
    const std::string strInner = tree.Path("a/inner");
    // The roots are queued before anything is listed, so in "the outer first" a/inner is listed as
    // the second root, right after a, and not again when the walk meets it below a. In the last
    // row b's files appear under to-b, the path that reached them first.
    struct Row {
        const char* pszWhy;
        std::vector<std::string> roots;
    } rows[] = {
        {"two apart", {tree.Path("a"), tree.Path("b")}},
        {"the same two the other way", {tree.Path("b"), tree.Path("a")}},
        {"one inside another, the outer first", {tree.Path("a"), strInner}},
        {"one inside another, the inner first", {strInner, tree.Path("a")}},
        {"the same twice", {tree.Path("b"), tree.Path("b") + "/"}},
        {"one through a link, then itself", {tree.Path("to-b"), tree.Path("a"), tree.Path("b")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszWhy);
        std::vector<std::string> order;
        {
            CWithoutPrivileges asTheChild;
            // Kept in walk order, not sorted: a draw picks by index, so the order decides which
            // file a seed gives.
            for (const ModelFile& file : ModelWalkRoots(row.roots, WalkModelOptions{}))
                order.push_back(file.strPath);
        }
        ASSERT_FALSE(order.empty());
        // A few draws, then more than there are files, which must print every file once. The
        // larger number still fits the option's 32-bit limit.
        for (const char* pszCount : {"5", "4000000000"}) {
            const std::size_t nCount = std::strtoul(pszCount, nullptr, 10);
            for (bool bByFolder : {false, true}) {
                // The seed 3 here has to be the one passed to --seed below.
                const std::vector<std::string> model = bByFolder
                                                           ? ModelByFolderDraws(order, 3, nCount)
                                                           : ModelPlainDraws(order, 3, nCount);
                // Both thread counts are held to the same model, so read-ahead may not alter the
                // order.
                for (const char* pszJobs : {"1", "8"}) {
                    SCOPED_TRACE(testing::Message() << "-n " << pszCount << " -j " << pszJobs
                                                    << (bByFolder ? " --by-folder" : ""));
                    std::vector<std::string> args = {"-s", "-0",    "-q",     "-n", pszCount,
                                                     "-j", pszJobs, "--seed", "3"};
                    if (bByFolder)
                        args.push_back("--by-folder");
                    args.insert(args.end(), row.roots.begin(), row.roots.end());
                    const DrawOutcome drawn = RunDraw(args, unprivileged);
                    EXPECT_EQ(drawn.nStatus, 0) << drawn.strErr;
                    // Compares the whole output but prints only the counts, as the texts can be
                    // very long.
                    EXPECT_TRUE(drawn.strOut == Ended(model))
                        << "drawn " << std::count(drawn.strOut.begin(), drawn.strOut.end(), '\0')
                        << " of " << model.size();
                }
            }
        }
    }
}

} // namespace
