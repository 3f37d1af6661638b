// velbrina-draw's file filters against a model on seeded random trees whose
// files have sizes and ages around the bounds: with a seed, -n draws exactly
// the files that the plain draw picks among those the filter keeps, in draw
// order, and the status line counts the matching files it left out.
#include "draw_run.h"
#include "support/DrawModel.h"
#include "support/RandomTree.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Pairs the options given to the program with the same rule written out in C++, so that the two
// can be compared.
struct FilterCase {
    // Needs at least two entries, since the trace below reads the first two.
    std::vector<std::string> args;
    // The rule, on a file's status.
    bool (*pfnKeeps)(const struct stat& status, std::int64_t nNow);
};

TEST(draw_filters_test, a_seeded_draw_picks_among_the_files_the_filter_keeps) {
    // The units are spelled out in the rules: 3d is 3 * 86400 seconds, 2w is 14 days, 90m is 5400
    // seconds, 1k is 1024 bytes and 1M is 1048576.
    const FilterCase cases[] = {
        {{"--newer-than", "3d"},
         [](const struct stat& s, std::int64_t nNow) {
             return s.st_mtim.tv_sec >= nNow - 3 * 86400;
         }},
        {{"--older-than", "2w", "--min-size", "1k"},
         [](const struct stat& s, std::int64_t nNow) {
             // Strictly less, where --newer-than uses >=: a file exactly at the bound is newer,
             // not older. Both conditions must hold.
             return s.st_mtim.tv_sec < nNow - 14 * 86400 && s.st_size >= 1024;
         }},
        {{"--max-size", "1M", "--min-size", "1"},
         [](const struct stat& s, std::int64_t) { return s.st_size >= 1 && s.st_size <= 1048576; }},
        {{"--newer-than", "90m", "--max-size", "0"},
         [](const struct stat& s, std::int64_t nNow) {
             return s.st_mtim.tv_sec >= nNow - 5400 && s.st_size == 0;
         }},
    };
    DrawSetting unprivileged;
    unprivileged.bUnprivileged = true;
    for (std::uint32_t nSeed = 1; nSeed <= 2; ++nSeed) {
        SCOPED_TRACE(testing::Message() << "seed " << nSeed);
        CTempTree tree;
        CRandomTree made(tree.Root(), nSeed, RandomTreeShape{40, 4000});
        tree.OpenToAll();
        const std::int64_t nNow = std::time(nullptr);
        // This walk runs with the test's own rights; the one below drops them, so that the model
        // sees the folders that the unprivileged program sees.
        GiveSizesAndAges(ModelWalk(tree.Root(), WalkModelOptions{}), nSeed, nNow);
        std::vector<std::string> all;
        {
            CWithoutPrivileges asTheChild;
            all = ModelWalk(tree.Root(), WalkModelOptions{});
        }
        for (const FilterCase& filter : cases) {
            SCOPED_TRACE(filter.args[0] + " " + filter.args[1]);
            std::vector<std::string> kept;
            for (const std::string& strFile : all) {
                struct stat status {};
                // A file whose status cannot be read is not kept and so counts as left out.
                if (::stat(strFile.c_str(), &status) == 0 && filter.pfnKeeps(status, nNow))
                    kept.push_back(strFile);
            }
            std::string strOut;
            // Adding the character '\0' appends a real NUL, which a "\0" literal would not. The 40
            // must match -n below.
            for (const std::string& strPath : ModelPlainDraws(kept, nSeed, 40))
                strOut += strPath + '\0';
            std::string strErr = kept.empty() ? "ファイルが見つかりません。\n" : "";
            // Of 30 matching files with 12 kept, the line reports 12 found and 18 left out.
            strErr += std::to_string(kept.size()) +
                      "のファイルを発見、処理時間#ミリ秒。全ファイルを検索完了しました。"
                      "条件に合わず除いたファイルは" +
                      std::to_string(all.size() - kept.size()) + "。\n";
            std::vector<std::string> args = {"-s", "-0",     "-n",
                                             "40", "--seed", std::to_string(nSeed)};
            args.insert(args.end(), filter.args.begin(), filter.args.end());
            args.push_back(tree.Root());
            EXPECT_TRUE(DrawGives(args, {kept.empty() ? 1 : 0, strOut, strErr}, unprivileged));
        }
    }
}

} // namespace
