// The walk's file filters (modification time and size) against a model on
// seeded random trees whose files have sizes and ages around the bounds: on
// one thread and with read-ahead helpers, the walk keeps exactly the matching
// files that the filter keeps, in the walk's order, and counts those it left
// out. A link's target decides.
#include "engine/SearchJob.h"
#include "engine/SearchTables.h"
#include "support/DrawModel.h"
#include "support/RandomTree.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What one walk gives back: the paths in the order of the file table, which the comparisons rely
// on, and the number of files the filters turned away.
struct Walked {
    std::vector<std::string> files;
    DWORD dwLeftOut = 0;
};

// Each call starts from a fresh job, so no table or count carries over from one thread count to
// the next.
Walked WalkOn(const WalkOptions& walk, unsigned nThreads) {
    SearchJob job;
    job.walk = walk;
    job.nListingThreads = nThreads;
    WalkIntoTables(job);
    EXPECT_EQ(job.bComplete, 1);
    Walked walked;
    walked.dwLeftOut = job.dwLeftOut;
    walked.files.resize(job.tables.fileTable.GetSize());
    for (std::size_t k = 0; k < walked.files.size(); ++k)
        BuildFilePath(job.tables, k, walked.files[k]);
    return walked;
}

// The filter's rule, on the file's own status read anew: the moments as
// seconds since the epoch, the sizes in bytes.
struct ModelFilter {
    // The defaults are the widest bounds, so a filter left unset turns no file away by size or
    // age.
    std::int64_t nFrom = std::numeric_limits<std::int64_t>::min();
    std::int64_t nBefore = std::numeric_limits<std::int64_t>::max();
    std::uint64_t nLeast = 0;
    std::uint64_t nMost = std::numeric_limits<std::uint64_t>::max();
    bool Keeps(const std::string& strPath) const {
        struct stat status {};
        // stat follows links, so a link is judged by its target's size and time; a path it cannot
        // resolve is not kept.
        if (::stat(strPath.c_str(), &status) != 0)
            return false;
        const auto nSize = static_cast<std::uint64_t>(status.st_size);
        // The lower time bound is inclusive and the upper exclusive, in whole seconds; both size
        // bounds are inclusive, so a file of 1024 bytes passes both "at least 1k" and "at most
        // 1k".
        return status.st_mtim.tv_sec >= nFrom && status.st_mtim.tv_sec < nBefore &&
               nSize >= nLeast && nSize <= nMost;
    }
};

// Local midnight nDays before today.
std::int64_t MidnightDaysAgo(int nDays) {
    std::time_t now = std::time(nullptr);
    std::tm day{};
    localtime_r(&now, &day);
    // This may reach zero or below, and mktime carries it into the month before: on the 3rd, 10
    // days back gives -7, the 24th of a month of 31 days.
    day.tm_mday -= nDays;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    // The flag from localtime_r holds for today; -1 makes mktime work it out for the day reached,
    // which may lie across a clock change.
    day.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&day));
}

struct FilterCase {
    const char* pszName;
    WalkMoment newer;
    WalkMoment older;
    std::uint64_t nLeast = 0;
    std::uint64_t nMost = std::numeric_limits<std::uint64_t>::max();
};

TEST(file_filter_walk_test, every_thread_count_keeps_what_the_model_keeps) {
    const std::int64_t nTenDaysAgo = MidnightDaysAgo(10);
    const FilterCase cases[] = {
        {"newer than a week", {true, true, 7 * 86400}, {}},
        {"older than 30 hours", {}, {true, true, 30 * 3600}},
        {"at least 1k", {}, {}, 1024},
        {"at most 1k", {}, {}, 0, 1024},
        {"since a date, 1 byte to 1M, older than 2 days",
         {true, false, nTenDaysAgo},
         {true, true, 2 * 86400},
         1,
         1048576},
        {"an empty range", {true, true, 86400}, {true, true, 2 * 86400}},
    };
    const auto [nFirst, nCount] = RandomTreeSeeds(3);
    for (std::uint32_t nSeed = nFirst; nSeed < nFirst + nCount; ++nSeed) {
        SCOPED_TRACE("seed " + std::to_string(nSeed));
        CTempTree tree;
        CRandomTree made(tree.Root(), nSeed, RandomTreeShape{});
        tree.OpenToAll();
        // Read once, so that the ages given to the files and the model's bounds count from the
        // same second.
        const std::int64_t nNow = std::time(nullptr);
        GiveSizesAndAges(ModelWalk(tree.Root(), WalkModelOptions{}), nSeed, nNow);
        CWithoutPrivileges unprivileged;
        // Listed anew once CWithoutPrivileges is in place, so the model walks the tree under the
        // same conditions as the walks compared with it.
        const std::vector<std::string> all = ModelWalk(tree.Root(), WalkModelOptions{});
        for (const FilterCase& filter : cases) {
            SCOPED_TRACE(filter.pszName);
            ModelFilter model;
            // A moment with bBack set counts back from nNow, so a week becomes nNow - 604800;
            // otherwise its seconds are already an epoch time. In the empty range nFrom is nNow -
            // 86400 and nBefore nNow - 172800, so no file fits.
            auto momentOf = [&](const WalkMoment& moment, std::int64_t nUnset) {
                return !moment.bSet   ? nUnset
                       : moment.bBack ? nNow - moment.nSeconds
                                      : moment.nSeconds;
            };
            model.nFrom = momentOf(filter.newer, std::numeric_limits<std::int64_t>::min());
            model.nBefore = momentOf(filter.older, std::numeric_limits<std::int64_t>::max());
            model.nLeast = filter.nLeast;
            model.nMost = filter.nMost;
            std::vector<std::string> kept;
            for (const std::string& strFile : all)
                if (model.Keeps(strFile))
                    kept.push_back(strFile);
            WalkOptions walk;
            walk.szFolder = tree.Root();
            walk.szWildCard.assign(1, '*');
            walk.bSubFolder = 1;
            walk.newerThan = filter.newer;
            walk.olderThan = filter.older;
            walk.nLeastSize = filter.nLeast;
            walk.nMostSize = filter.nMost;
            for (unsigned nThreads : {1u, 2u, 8u, 64u}) {
                SCOPED_TRACE(testing::Message() << nThreads << " threads");
                const Walked walked = WalkOn(walk, nThreads);
                // Comparing whole vectors checks the order as well as the files; EXPECT_TRUE keeps
                // a failure to two counts instead of both lists.
                EXPECT_TRUE(walked.files == kept)
                    << walked.files.size() << " kept where " << kept.size() << " are due";
                // Every name matches the wildcard here, so whatever the model does not keep must
                // have been left out by the filter.
                EXPECT_EQ(walked.dwLeftOut, all.size() - kept.size());
            }
        }
    }
}

TEST(file_filter_walk_test, a_link_counts_as_its_target_and_names_that_miss_are_not_counted) {
    CTempTree tree;
    tree.File("big.bin", std::string(4096, 'x'));
    tree.File("small.bin", "x");
    tree.File("small.txt", "x");
    ASSERT_EQ(::symlink(tree.Path("big.bin").c_str(), tree.Path("link.bin").c_str()), 0);
    ASSERT_EQ(::symlink(tree.Path("small.bin").c_str(), tree.Path("tiny.bin").c_str()), 0);
    ASSERT_EQ(::symlink("/nonexistent", tree.Path("dangling.bin").c_str()), 0);
    WalkOptions walk;
    walk.szFolder = tree.Root();
    walk.szWildCard = "*.bin";
    // Lies between the 1 byte of the small files and the 4096 of big.bin, so each link's outcome
    // shows its target's size was used.
    walk.nLeastSize = 1024;
    const Walked walked = WalkOn(walk, 1);
    std::vector<std::string> files = walked.files;
    // Order is not the point here, so sorting lets the result be compared with a fixed list.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{tree.Path("big.bin"), tree.Path("link.bin")}));
    // small.bin and tiny.bin; small.txt's name does not match, and a
    // dangling link is no file.
    EXPECT_EQ(walked.dwLeftOut, 2u);
}

} // namespace
