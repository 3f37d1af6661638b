// The draw that gives every folder the same chance, its tree of folders and
// the ranks it asks of the drawn entries, against a simple model: the folders
// as runs of files of one folder, a flag per file, and scans. Tables of many
// sizes around a word's end, folders of one file to many, files left out
// before (the history), one at a time by the picks of a run (-n) and anew
// after a clear (a new round).
#include "engine/DrawnEntries.h"
#include "engine/FolderDraws.h"
#include "engine/MersenneTwister.h"
#include "engine/SearchJob.h"
#include "engine/SearchTables.h"
#include "support/TempTree.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The files of the tables in folders of random sizes, folder after folder;
// the folder of each file in folderOf.
void FillTables(SearchTables& tables, std::size_t nCount, std::mt19937_64& random,
                std::vector<std::int32_t>& folderOf) {
    tables.folderTable.Clear();
    tables.fileTable.Clear();
    tables.namePool.Reset();
    folderOf.clear();
    tables.folderTable.Append(TableEntry{-1, 0, tables.namePool.AddName("/srv")});
    std::uniform_int_distribution<int> kind(0, 9);
    std::int32_t nFolder = 0;
    std::size_t nLeft = 0;
    for (std::size_t k = 0; k < nCount; ++k) {
        if (nLeft == 0) {
            // Mostly small folders, a few of many files.
            const int nKind = kind(random);
            nLeft = nKind < 4 ? 1 : nKind < 9 ? 1 + random() % 10 : 1 + random() % 300;
            tables.folderTable.Append(
                TableEntry{0, 0, tables.namePool.AddName(std::to_string(++nFolder).c_str())});
        }
        --nLeft;
        tables.fileTable.Append(TableEntry{nFolder, 0, tables.namePool.AddName("f")});
        folderOf.push_back(nFolder);
    }
}

// The rule as written: the folders that keep a file, in the order of their
// first file; the fractions pick one of them, then one of its files kept.
std::size_t ModelPick(const std::vector<std::int32_t>& folderOf, const std::vector<bool>& marked,
                      double dFolder, double dFile) {
    std::vector<std::int32_t> folders;
    for (std::size_t k = 0; k < folderOf.size(); ++k)
        if (!marked[k] && (folders.empty() || folders.back() != folderOf[k]))
            folders.push_back(folderOf[k]);
    const std::int32_t nFolder =
        folders[static_cast<std::size_t>(static_cast<double>(folders.size()) * dFolder)];
    std::vector<std::size_t> files;
    for (std::size_t k = 0; k < folderOf.size(); ++k)
        if (!marked[k] && folderOf[k] == nFolder)
            files.push_back(k);
    return files[static_cast<std::size_t>(static_cast<double>(files.size()) * dFile)];
}

TEST(folder_draws_test, picks_and_ranks_are_those_of_the_model) {
    std::vector<std::size_t> counts = {1, 2, 3, 63, 64, 65, 127, 128, 129, 1000, 4097};
    SearchTables tables;
    for (std::size_t nCount : counts) {
        SCOPED_TRACE(testing::Message() << nCount << " files");
        std::mt19937_64 random(nCount);
        std::vector<std::int32_t> folderOf;
        FillTables(tables, nCount, random, folderOf);
        CDrawnEntries drawn(tables);
        std::vector<bool> marked(nCount, false);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        // Left out before the draws: a history's files.
        std::bernoulli_distribution before(0.3);
        for (std::size_t k = 0; k < nCount; ++k)
            if (k + 1 < nCount && before(random)) {
                drawn.Mark(k);
                marked[k] = true;
            }
        for (std::size_t k = 0; k <= nCount; k += 1 + nCount / 50) {
            std::size_t nModel = 0;
            for (std::size_t i = 0; i < k; ++i)
                nModel += marked[i] ? 0 : 1;
            ASSERT_EQ(drawn.KeptBefore(k), nModel) << k;
        }
        CFolderDraws folders(tables.fileTable, drawn);
        // A run that draws every file left, with a clear halfway, as a new
        // round makes it.
        bool bCleared = false;
        while (drawn.GetRemaining() > 0) {
            const double fractions[][2] = {{0.0, 0.0},
                                           {std::nextafter(1.0, 0.0), std::nextafter(1.0, 0.0)},
                                           {uniform(random), uniform(random)}};
            for (const auto& pair : fractions)
                ASSERT_EQ(folders.Pick(drawn, pair[0], pair[1]),
                          ModelPick(folderOf, marked, pair[0], pair[1]))
                    << pair[0] << ", " << pair[1] << " with " << drawn.GetRemaining() << " left";
            const double dFolder = uniform(random);
            const std::size_t nIndex = folders.Pick(drawn, dFolder, uniform(random));
            folders.Marked(nIndex);
            drawn.Mark(nIndex);
            marked[nIndex] = true;
            if (!bCleared && 2 * drawn.GetRemaining() < nCount) {
                bCleared = true;
                drawn.Clear();
                marked.assign(nCount, false);
                drawn.Mark(nIndex);
                marked[nIndex] = true;
                folders.Recount(drawn);
            }
        }
    }
}

} // namespace

// One folder of one file beside one of a thousand: over many seeded draws each
// folder comes up about half the time, where the plain draw gives the lone
// file one chance in 1001. The seeds are fixed, so the counts are too; the
// bounds are those a fair coin meets but for one time in millions.
TEST(folder_draws_test, a_folder_of_one_file_is_as_likely_as_one_of_a_thousand) {
    CTempTree tree;
    tree.File("one/only.txt");
    for (int i = 0; i < 1000; ++i)
        tree.File("many/" + std::to_string(i) + ".txt");
    SearchJob job;
    job.walk.szFolder = tree.Root();
    job.walk.szWildCard.assign(1, '*');
    job.walk.bSubFolder = 1;
    WalkIntoTables(job);
    ASSERT_EQ(job.dwFound, 1001u);
    const std::string strLone = tree.Path("one/only.txt");
    constexpr int DRAWS = 4000;
    auto loneDraws = [&](std::uint8_t bByFolder) {
        job.bByFolder = bByFolder;
        int nLone = 0;
        for (int nSeed = 1; nSeed <= DRAWS; ++nSeed) {
            CMersenneTwister random;
            random.Seed(static_cast<std::uint32_t>(nSeed));
            job.dRandom = random.NextFraction();
            job.dInFolder = random.NextFraction();
            DrawFromTables(job);
            nLone += job.szResult == strLone ? 1 : 0;
        }
        return nLone;
    };
    const int nByFolder = loneDraws(1);
    EXPECT_GT(nByFolder, DRAWS * 45 / 100);
    EXPECT_LT(nByFolder, DRAWS * 55 / 100);
    EXPECT_LT(loneDraws(0), DRAWS / 100);
}
