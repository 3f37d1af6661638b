// The files a walk notes against the set of a history's hashes, asked in a
// pipeline some files behind the walk, against asking the set about every
// file once the walk is done: walks of every length up to a few pipes and of
// a few thousand files, the set given before the first file, after each one,
// or never; and once through the real walk of a tree on disk.
#include "engine/HashSet.h"
#include "engine/PathHash.h"
#include "engine/SearchJob.h"
#include "engine/SearchTables.h"
#include "engine/TableHashes.h"
#include "support/TempTree.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::size_t NEVER = ~std::size_t{0};
// What a take that fails must leave as it was.
const std::vector<std::uint64_t> UNSET = {42};

// The bits of the files whose hashes drawn holds, as many words as reach the
// last of them.
std::vector<std::uint64_t> BruteForce(const CHashSet& drawn,
                                      const std::vector<std::uint64_t>& files) {
    std::vector<std::uint64_t> words;
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (!drawn.Contains(files[k]))
            continue;
        if (words.size() <= k / 64)
            words.resize(k / 64 + 1);
        words[k / 64] |= std::uint64_t{1} << (k % 64);
    }
    return words;
}

// A walk of nFiles files, appended and hashed as the walk does, a new folder
// below an earlier one now and then; drawn given after nNoteAt files, or
// never. The files' hashes, made here from the names.
std::vector<std::uint64_t> Walk(SearchTables& tables, std::size_t nFiles, std::size_t nNoteAt,
                                const CHashSet& drawn, std::mt19937_64& random) {
    tables.folderTable.Clear();
    tables.fileTable.Clear();
    tables.namePool.Reset();
    tables.folderTable.Append(TableEntry{-1, 0, tables.namePool.AddName("/srv/music")});
    TableHashes& hashes = BeginTableHashes(tables);
    std::vector<std::uint64_t> folders = {0};
    std::vector<std::uint64_t> files;
    for (std::size_t k = 0; k <= nFiles; ++k) {
        if (k == nNoteAt)
            NoteFilesIn(hashes, drawn);
        if (k == nFiles)
            break;
        if (random() % 8 == 0) {
            const auto nParent = static_cast<std::int32_t>(random() % folders.size());
            const std::string name = "disc " + std::to_string(folders.size());
            tables.folderTable.Append(
                TableEntry{nParent, 0, tables.namePool.AddName(name.c_str())});
            HashFolderEntry(hashes, nParent, name.c_str(), name.size());
            folders.push_back(HashBelow(folders[static_cast<std::size_t>(nParent)], name));
        }
        const auto nFolder = static_cast<std::int32_t>(random() % folders.size());
        const std::string name = "track " + std::to_string(k) + ".ogg";
        tables.fileTable.Append(TableEntry{nFolder, 0, tables.namePool.AddName(name.c_str())});
        HashFileEntry(hashes, nFolder, name.c_str(), name.size());
        files.push_back(HashBelow(folders[static_cast<std::size_t>(nFolder)], name));
    }
    EndTableHashes(tables);
    return files;
}

// Hashes of the files of a walk like Walk's with the same seed, each with
// chance dDensity, and for others now and then a hash that shares its filter
// bit but no slot; and hashes of no file.
std::vector<std::uint64_t> Drawn(std::size_t nFiles, std::uint64_t nSeed, double dDensity) {
    std::mt19937_64 random(nSeed);
    const CHashSet none({});
    SearchTables tables;
    const std::vector<std::uint64_t> files = Walk(tables, nFiles, NEVER, none, random);
    std::mt19937_64 chance(nSeed + 1);
    std::bernoulli_distribution chosen(dDensity);
    std::vector<std::uint64_t> drawn = {HashOfBytes("gone"), 0};
    for (std::uint64_t nHash : files)
        if (chosen(chance))
            drawn.push_back(nHash);
        else if (chosen(chance))
            drawn.push_back(nHash ^ 1);
    return drawn;
}

TEST(table_hashes_test, the_walk_notes_what_asking_every_file_afterwards_finds) {
    std::vector<std::size_t> counts;
    for (std::size_t n = 0; n <= 100; ++n)
        counts.push_back(n);
    counts.push_back(2000);
    counts.push_back(4099);
    SearchTables tables;
    for (std::size_t nFiles : counts) {
        for (double dDensity : {0.0, 0.05, 0.5, 1.0}) {
            SCOPED_TRACE(std::to_string(nFiles) + " files, density " + std::to_string(dDensity));
            const std::uint64_t nSeed = nFiles * 10 + static_cast<std::uint64_t>(dDensity * 8);
            const CHashSet drawn(Drawn(nFiles, nSeed, dDensity));
            // Every point of a short walk; around the pipe's lags at both ends
            // of a long one.
            std::vector<std::size_t> noteAts = {NEVER};
            for (std::size_t k = 0; k <= nFiles; ++k)
                if (nFiles <= 100 || k < 40 || k + 40 > nFiles || k % 997 == 0)
                    noteAts.push_back(k);
            for (std::size_t nNoteAt : noteAts) {
                SCOPED_TRACE(nNoteAt == NEVER ? std::string("never given")
                                              : "given after " + std::to_string(nNoteAt));
                std::mt19937_64 random(nSeed);
                const std::vector<std::uint64_t> files =
                    Walk(tables, nFiles, nNoteAt, drawn, random);
                const std::span<const std::uint64_t> hashes = TableFileHashes(tables);
                ASSERT_EQ(std::vector<std::uint64_t>(hashes.begin(), hashes.end()), files);
                std::vector<std::uint64_t> noted = UNSET;
                if (nNoteAt == NEVER) {
                    EXPECT_FALSE(TakeFilesNotedIn(tables, drawn, noted));
                    EXPECT_EQ(noted, UNSET);
                    continue;
                }
                ASSERT_TRUE(TakeFilesNotedIn(tables, drawn, noted));
                ASSERT_EQ(noted, BruteForce(drawn, files));
                noted = UNSET;
                EXPECT_FALSE(TakeFilesNotedIn(tables, drawn, noted)) << "taken twice";
                EXPECT_EQ(noted, UNSET);
            }
        }
    }
}

// Notes are of the walk and the set that made them: asked about another set,
// or after a walk begun since, or with the tables replaced since, there are
// none, and they are gone afterwards.
TEST(table_hashes_test, notes_go_with_their_walk_and_set) {
    const CHashSet drawn(Drawn(50, 1, 0.5));
    const CHashSet other(Drawn(50, 1, 0.5));
    std::vector<std::uint64_t> noted = UNSET;
    SearchTables tables;
    {
        std::mt19937_64 random(1);
        Walk(tables, 50, 10, drawn, random);
        EXPECT_FALSE(TakeFilesNotedIn(tables, other, noted)) << "another set, the same hashes";
        EXPECT_EQ(noted, UNSET);
        EXPECT_FALSE(TakeFilesNotedIn(tables, drawn, noted)) << "the notes are gone";
        EXPECT_EQ(noted, UNSET);
    }
    {
        std::mt19937_64 random(1);
        Walk(tables, 50, 0, drawn, random);
        BeginTableHashes(tables);
        EndTableHashes(tables);
        EXPECT_FALSE(TakeFilesNotedIn(tables, drawn, noted)) << "a walk begun since";
        EXPECT_EQ(noted, UNSET);
    }
    {
        std::mt19937_64 random(1);
        Walk(tables, 50, 0, drawn, random);
        tables.fileTable.Clear();
        tables.fileTable.Append(TableEntry{0, 0, tables.namePool.AddName("track 0.ogg")});
        EXPECT_FALSE(TakeFilesNotedIn(tables, drawn, noted)) << "the tables replaced since";
        EXPECT_EQ(noted, UNSET);
    }
    {
        std::mt19937_64 random(1);
        const std::vector<std::uint64_t> files = Walk(tables, 50, 0, drawn, random);
        ASSERT_TRUE(TakeFilesNotedIn(tables, drawn, noted)) << "the same walk again";
        EXPECT_EQ(noted, BruteForce(drawn, files));
        EXPECT_FALSE(noted.empty());
    }
}

// The real walk of a tree on disk given the set before it starts, as a draw's
// reading of the history gives it: the files noted are those whose paths the
// set holds.
TEST(table_hashes_test, a_walk_given_the_drawn_files_notes_them) {
    CTempTree tree;
    std::vector<std::string> files;
    for (int nFolder = 0; nFolder < 6; ++nFolder)
        for (int k = 0; k < 40; ++k)
            files.push_back("disc " + std::to_string(nFolder) + (nFolder % 2 ? "/inner" : "") +
                            "/track " + std::to_string(k) + ".ogg");
    tree.Files(files);
    std::vector<std::uint64_t> hashes = {HashOfBytes("gone")};
    std::size_t nDrawn = 0;
    for (std::size_t i = 0; i < files.size(); i += 7, ++nDrawn) {
        std::uint64_t nHash = 0;
        ASSERT_TRUE(HashOfPathBelow(tree.Root(), tree.Path(files[i]), nHash)) << files[i];
        hashes.push_back(nHash);
    }
    const CHashSet drawn(hashes);

    SearchJob job;
    job.walk.szFolder = tree.Root();
    job.walk.szWildCard = "*";
    job.walk.bSubFolder = 1;
    job.bNoRepeat = 1;
    job.pDrawnAhead.store(&drawn);
    WalkIntoTables(job);
    job.pDrawnAhead.store(nullptr);
    ASSERT_EQ(job.dwFound, files.size());

    SearchTables& tables = job.tables;
    std::vector<std::uint64_t> fromPaths(tables.fileTable.GetSize());
    std::string strPath;
    for (std::size_t k = 0; k < fromPaths.size(); ++k) {
        BuildFilePath(tables, k, strPath);
        ASSERT_TRUE(HashOfPathBelow(tree.Root(), strPath, fromPaths[k])) << strPath;
    }
    const std::span<const std::uint64_t> made = TableFileHashes(tables);
    ASSERT_EQ(std::vector<std::uint64_t>(made.begin(), made.end()), fromPaths);
    std::vector<std::uint64_t> noted;
    ASSERT_TRUE(TakeFilesNotedIn(tables, drawn, noted));
    EXPECT_EQ(noted, BruteForce(drawn, fromPaths));
    std::size_t nNoted = 0;
    for (std::uint64_t nWord : noted)
        nNoted += static_cast<std::size_t>(std::popcount(nWord));
    EXPECT_EQ(nNoted, nDrawn);
}

} // namespace
