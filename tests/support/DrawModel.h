#pragma once
// Independent models of what a draw picks from a walk's files, for tests to
// compare velbrina-draw's output with, and the sizes and ages that give a
// generated tree's files something for a filter to tell apart.

#include "engine/MersenneTwister.h"

#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The plain draw of up to nCount different files of order (the walk's order)
// with the generator seeded with nSeed: pick i takes the generator's next
// fraction and the file at remaining × fraction of the files not yet picked.
inline std::vector<std::string> ModelPlainDraws(std::vector<std::string> order, std::uint32_t nSeed,
                                                std::size_t nCount) {
    CMersenneTwister random;
    random.Seed(nSeed);
    std::vector<std::string> drawn;
    while (drawn.size() < nCount && !order.empty()) {
        const auto nAt =
            static_cast<std::size_t>(static_cast<double>(order.size()) * random.NextFraction());
        drawn.push_back(order[nAt]);
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(nAt));
    }
    return drawn;
}

// The draw that gives every folder the same chance, of up to nCount different
// files of order (the walk's order) with the generator seeded with nSeed,
// none of leftOut among them: pick i takes the generator's next two
// fractions, the first for a folder among those that hold a file neither
// picked nor left out, in the order of their first such file, the second for
// one of those files of that folder, in order. A file's folder is its path
// up to its last separator.
inline std::vector<std::string> ModelByFolderDraws(const std::vector<std::string>& order,
                                                   std::uint32_t nSeed, std::size_t nCount,
                                                   const std::set<std::string>& leftOut = {}) {
    CMersenneTwister random;
    random.Seed(nSeed);
    std::vector<std::string> folderOf;
    std::vector<bool> out;
    for (const std::string& strPath : order) {
        folderOf.push_back(strPath.substr(0, strPath.rfind('/')));
        out.push_back(leftOut.count(strPath) != 0);
    }
    std::vector<std::string> drawn;
    while (drawn.size() < nCount) {
        std::vector<std::string> folders;
        std::set<std::string> seen;
        for (std::size_t k = 0; k < order.size(); ++k)
            if (!out[k] && seen.insert(folderOf[k]).second)
                folders.push_back(folderOf[k]);
        if (folders.empty())
            break;
        const std::string strFolder = folders[static_cast<std::size_t>(
            static_cast<double>(folders.size()) * random.NextFraction())];
        std::vector<std::size_t> files;
        for (std::size_t k = 0; k < order.size(); ++k)
            if (!out[k] && folderOf[k] == strFolder)
                files.push_back(k);
        const std::size_t nPicked = files[static_cast<std::size_t>(
            static_cast<double>(files.size()) * random.NextFraction())];
        drawn.push_back(order[nPicked]);
        out[nPicked] = true;
    }
    return drawn;
}

// Gives each file a size and a modification time from a generator seeded
// with nSeed: sizes around the bounds a test sets (0, near 1k, near 1M, and
// others), times a whole number of hours and a half before nNow, up to 40
// days back, so that bounds in whole hours (and midnights, whole hours in
// every time zone that counts in hours) never meet a file's second.
inline void GiveSizesAndAges(const std::vector<std::string>& files, std::uint32_t nSeed,
                             std::int64_t nNow) {
    std::mt19937 random(nSeed);
    auto uniform = [&](std::int64_t nLeast, std::int64_t nMost) {
        return std::uniform_int_distribution<std::int64_t>(nLeast, nMost)(random);
    };
    static const off_t kSizes[] = {0, 1, 1023, 1024, 1025, 2048, 1048575, 1048576, 1048577};
    for (const std::string& strFile : files) {
        const off_t nSize = uniform(0, 3) == 0 ? static_cast<off_t>(uniform(0, 5000))
                                               : kSizes[uniform(0, std::size(kSizes) - 1)];
        ASSERT_EQ(::truncate(strFile.c_str(), nSize), 0) << strFile;
        const timespec times[2] = {{static_cast<time_t>(nNow), 0},
                                   {static_cast<time_t>(nNow - 3600 * uniform(0, 960) - 1800),
                                    static_cast<long>(uniform(0, 999999999))}};
        ASSERT_EQ(::utimensat(AT_FDCWD, strFile.c_str(), times, 0), 0) << strFile;
    }
}
