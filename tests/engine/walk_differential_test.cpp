// The walk with read-ahead helpers against the walk on one thread, and that one
// against an independent model, on seeded random trees whose listings end at
// every offset of a listing block (tests/support/RandomTree.h): every folder
// and every file, in order, comes out the same.
//
// The suite runs a few seeds; VELBRINA_WALK_SEEDS=FIRST:COUNT runs others
// (bench/walk_differential.sh runs many).
#include "engine/SearchJob.h"
#include "engine/SearchTables.h"
#include "support/RandomTree.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Tables {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    bool operator==(const Tables&) const = default;
};

Tables WalkOn(const std::string& strRoot, unsigned nThreads) {
    SearchJob job;
    job.walk.szFolder = strRoot;
    job.walk.szWildCard.assign(1, '*');
    job.walk.bSubFolder = 1;
    job.nListingThreads = nThreads;
    WalkIntoTables(job);
    EXPECT_EQ(job.dwFound, job.tables.fileTable.GetSize());
    EXPECT_EQ(job.bComplete, 1);
    Tables tables;
    tables.folders.resize(job.tables.folderTable.GetSize());
    for (std::size_t i = 0; i < tables.folders.size(); ++i)
        BuildFolderPath(job.tables, static_cast<std::int32_t>(i), tables.folders[i]);
    tables.files.resize(job.tables.fileTable.GetSize());
    for (std::size_t k = 0; k < tables.files.size(); ++k)
        BuildFilePath(job.tables, k, tables.files[k]);
    return tables;
}

// The first place where two lists part, for a message that shows it.
std::string FirstDifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& expected) {
    std::size_t i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i])
        ++i;
    std::ostringstream out;
    out << "at " << i << " of " << got.size() << " and " << expected.size() << ": '"
        << (i < got.size() ? got[i] : "(end)") << "' where '"
        << (i < expected.size() ? expected[i] : "(end)") << "' is due";
    return out.str();
}

TEST(walk_differential_test, every_thread_count_walks_as_one_thread_and_the_model_do) {
    const auto [nFirst, nCount] = RandomTreeSeeds(4);
    for (std::uint32_t nSeed = nFirst; nSeed < nFirst + nCount; ++nSeed) {
        SCOPED_TRACE("seed " + std::to_string(nSeed));
        CTempTree tree;
        CRandomTree made(tree.Root(), nSeed, RandomTreeShape{});
        tree.OpenToAll();
        // As root every folder could be listed.
        CWithoutPrivileges unprivileged;
        const Tables one = WalkOn(tree.Root(), 1);
        const std::vector<std::string> model = ModelWalk(tree.Root(), WalkModelOptions{});
        ASSERT_TRUE(one.files == model) << FirstDifference(one.files, model);
        for (const std::string& strFile : one.files) {
            struct stat status {};
            ASSERT_TRUE(::stat(strFile.c_str(), &status) == 0 && S_ISREG(status.st_mode))
                << strFile << " is no file";
        }
        for (unsigned nThreads : {2u, 8u, 64u}) {
            SCOPED_TRACE(std::to_string(nThreads) + " threads");
            const Tables many = WalkOn(tree.Root(), nThreads);
            EXPECT_TRUE(many.folders == one.folders) << FirstDifference(many.folders, one.folders);
            EXPECT_TRUE(many.files == one.files) << FirstDifference(many.files, one.files);
        }
    }
}

} // namespace
