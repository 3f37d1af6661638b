// A walk of several roots: one breadth-first walk whose queue starts with the
// roots in order, each folder listed once and known below the root it was
// reached from; the same name below two roots is two files for a no-repeat
// history, while a search of one root keeps the key and the file hashes that
// the histories written before hold.
#include "engine/DrawHistory.h"
#include "engine/PathHash.h"
#include "engine/SearchJob.h"
#include "engine/SearchKey.h"
#include "engine/SearchTables.h"
#include "engine/TableHashes.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The walk's files as the model gives them, each with the root it lies below.
std::vector<ModelFile> Walked(SearchJob& job, unsigned nThreads) {
    job.nListingThreads = nThreads;
    WalkIntoTables(job);
    EXPECT_EQ(job.bComplete, 1);
    const SearchTables& tables = job.tables;
    std::vector<ModelFile> files;
    for (std::size_t k = 0; k < tables.fileTable.GetSize(); ++k) {
        const TableEntry& file = tables.fileTable.GetAt(k);
        const TableEntry& folder = tables.folderTable.GetAt(static_cast<std::size_t>(file.nParent));
        EXPECT_EQ(file.nRoot, folder.nRoot) << file.pszName;
        BuildFilePath(tables, k, files.emplace_back().strPath);
        files.back().nRoot = static_cast<std::size_t>(file.nRoot);
    }
    // The roots come first, each its own, and every other folder is below
    // its parent's root.
    for (std::size_t i = 0; i < tables.folderTable.GetSize(); ++i) {
        const TableEntry& folder = tables.folderTable.GetAt(i);
        if (i < WalkRoots(job.walk).size()) {
            EXPECT_EQ(folder.nParent, -1);
            EXPECT_EQ(folder.nRoot, static_cast<std::int32_t>(i));
        } else {
            EXPECT_EQ(folder.nRoot,
                      tables.folderTable.GetAt(static_cast<std::size_t>(folder.nParent)).nRoot);
        }
    }
    return files;
}

TEST(search_roots_test, several_roots_walk_as_one_breadth_first_walk) {
    CTempTree tree;
    tree.Files({"a/1.ogg", "a/x/2.ogg", "a/x/y/3.ogg", "a/z/4.ogg", "b/5.ogg", "b/x/6.ogg",
                "b/x/y/z/7.ogg", "c/8.ogg"});
    tree.Link("a/to_b", tree.Path("b"));
    tree.Link("c/to_a_x", tree.Path("a/x"));
    struct Row {
        const char* pszWhy;
        std::vector<std::string> roots;
    } rows[] = {
        {"two apart", {tree.Path("a/x"), tree.Path("b")}},
        {"three, levels interleaved", {tree.Path("b"), tree.Path("c"), tree.Path("a/z")}},
        {"one inside another, the outer first", {tree.Path("a"), tree.Path("a/x")}},
        {"one inside another, the inner first", {tree.Path("a/x"), tree.Path("a")}},
        {"the same twice", {tree.Path("b"), tree.Path("b/")}},
        {"one reached through a link from the other", {tree.Path("a"), tree.Path("b")}},
        {"a root that cannot be listed", {tree.Path("absent"), tree.Path("c")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszWhy);
        SearchJob job;
        job.walk.szFolder = row.roots[0];
        job.walk.szMoreFolders.assign(row.roots.begin() + 1, row.roots.end());
        job.walk.szWildCard = "*.ogg";
        job.walk.bSubFolder = 1;
        const std::vector<ModelFile> expected =
            ModelWalkRoots(row.roots, WalkModelOptions{"*.ogg", true, false, false, ""});
        for (unsigned nThreads : {1u, 4u}) {
            SCOPED_TRACE(std::to_string(nThreads) + " listing threads");
            EXPECT_EQ(Walked(job, nThreads), expected);
        }
    }
}

// What the walk finds below each root is hashed from that root, and a path
// built from the tables hashes as its entry does, whichever root it lies below.
TEST(search_roots_test, the_same_name_below_two_roots_is_two_files) {
    CTempTree tree;
    tree.Files({"a/same.ogg", "a/sub/same.ogg", "b/same.ogg", "b/sub/same.ogg"});
    SearchJob job;
    job.walk.szFolder = tree.Path("a");
    job.walk.szMoreFolders = {tree.Path("b"), tree.Path("a/sub")};
    job.walk.szWildCard = "*.ogg";
    job.walk.bSubFolder = 1;
    job.bNoRepeat = 1;
    job.szHistoryFile = tree.Path("history");
    WalkIntoTables(job);
    ASSERT_EQ(job.dwFound, 4u);
    const std::span<const std::uint64_t> hashes = TableFileHashes(job.tables);
    EXPECT_EQ(std::set<std::uint64_t>(hashes.begin(), hashes.end()).size(), 4u);
    for (std::size_t k = 0; k < hashes.size(); ++k) {
        std::string strPath;
        BuildFilePath(job.tables, k, strPath);
        std::uint64_t nHash = 0;
        EXPECT_TRUE(HashOfFoundPath(job.walk, strPath, nHash)) << strPath;
        EXPECT_EQ(nHash, hashes[k]) << strPath;
    }

    // Four draws take four files, and the round ends with the last.
    std::vector<std::string> paths;
    DrawSeveralFromTables(
        job, 4, [] { return 0.0; }, paths);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), 4u);
    EXPECT_EQ(job.dwRemaining, 0u);
    EXPECT_EQ(job.bNewRound, 0);

    // The key names the roots as a set: in another order, or with one given
    // twice, it is the same search; no one-root search has it, and one root
    // given twice is that root's search.
    WalkOptions swapped = job.walk;
    std::swap(swapped.szFolder, swapped.szMoreFolders[0]);
    WalkOptions twice = job.walk;
    twice.szMoreFolders.push_back(job.walk.szFolder + "/");
    WalkOptions first = job.walk;
    first.szMoreFolders.clear();
    WalkOptions firstTwice = first;
    firstTwice.szMoreFolders = {"/" + job.walk.szFolder};
    EXPECT_EQ(SearchHistoryKey(swapped), SearchHistoryKey(job.walk));
    EXPECT_EQ(SearchHistoryKey(twice), SearchHistoryKey(job.walk));
    EXPECT_NE(SearchHistoryKey(first), SearchHistoryKey(job.walk));
    EXPECT_EQ(SearchHistoryKey(firstTwice), SearchHistoryKey(first));
    EXPECT_EQ(RootHashes(firstTwice), (std::vector<std::uint64_t>{0, 0}));
}

// A history that the program wrote before it walked several roots: the
// search of /srv/music for *.mp3 with its subfolders had drawn a.mp3,
// sub/c.mp3 and sub/deeper/e.mp3, another search b.mp3. Read now, it leaves
// out the same three files, so that none of them comes back.
TEST(search_roots_test, a_history_written_before_leaves_out_the_same_files) {
    const unsigned char written[] = {
        0x76, 0x65, 0x6c, 0x62, 0x72, 0x69, 0x6e, 0x61, 0x20, 0x64, 0x72, 0x61, 0x77, 0x20, 0x68,
        0x69, 0x73, 0x74, 0x6f, 0x72, 0x79, 0x20, 0x32, 0x0a, 0xea, 0xeb, 0xb9, 0x8c, 0x91, 0x27,
        0x13, 0xc2, 0x91, 0x25, 0x89, 0xd0, 0x21, 0x1e, 0xc4, 0x17, 0x01, 0x00, 0x00, 0x00, 0xe3,
        0xb6, 0x81, 0x25, 0xea, 0xeb, 0xb9, 0x8c, 0x91, 0x27, 0x13, 0xc2, 0x40, 0xe1, 0x57, 0xc2,
        0xa1, 0x67, 0xb0, 0xf6, 0x01, 0x00, 0x00, 0x00, 0xfa, 0xa4, 0x1a, 0xc9, 0xea, 0xeb, 0xb9,
        0x8c, 0x91, 0x27, 0x13, 0xc2, 0xc2, 0x32, 0xf1, 0x47, 0x42, 0x33, 0xce, 0xa0, 0x01, 0x00,
        0x00, 0x00, 0xf7, 0x46, 0xdc, 0x55, 0x72, 0xf1, 0x21, 0x65, 0x96, 0xdf, 0xa1, 0x08, 0xd4,
        0xf6, 0x0d, 0x9b, 0xf4, 0xeb, 0x9c, 0x52, 0x01, 0x00, 0x00, 0x00, 0xe4, 0xc8, 0x12, 0x9a,
    };
    CTempTree tree;
    {
        std::ofstream out(tree.Path("history"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(written), sizeof written);
    }
    ASSERT_EQ(::chmod(tree.Path("history").c_str(), 0600), 0);

    // The tables as the walk of /srv/music leaves them (no such folder is
    // needed: the search names it, and only the names are drawn).
    SearchJob job;
    job.walk.szFolder = "/srv/music";
    job.walk.bSubFolder = 1;
    job.walk.szWildCard = "*.mp3";
    job.bNoRepeat = 1;
    job.szHistoryFile = tree.Path("history");
    SearchTables& tables = job.tables;
    tables.folderTable.Append(TableEntry{-1, 0, tables.namePool.AddName("/srv/music")});
    tables.folderTable.Append(TableEntry{0, 0, tables.namePool.AddName("sub")});
    tables.folderTable.Append(TableEntry{1, 0, tables.namePool.AddName("deeper")});
    for (const auto& [nFolder, pszName] : std::vector<std::pair<std::int32_t, const char*>>{
             {0, "a.mp3"}, {0, "b.mp3"}, {1, "c.mp3"}, {1, "d.mp3"}, {2, "e.mp3"}})
        tables.fileTable.Append(TableEntry{nFolder, 0, tables.namePool.AddName(pszName)});

    std::vector<std::string> paths;
    DrawSeveralFromTables(
        job, 2, [] { return 0.0; }, paths);
    EXPECT_EQ(paths, (std::vector<std::string>{"/srv/music/b.mp3", "/srv/music/sub/d.mp3"}));
    EXPECT_EQ(job.dwRemaining, 0u);
    EXPECT_EQ(job.bNewRound, 0);
    EXPECT_EQ(job.bHistorySaved, 1);
}

} // namespace
