#pragma once
// What a walk may ask of a matching file beyond its name: a modification time
// and a size within bounds, read from the file's status (a link's target's).
// Each bound is off until set; with all off no status is read.

#include <cstdint>
#include <limits>

struct FileFilter {
    // A file modified at nModifiedFrom or later and before nModifiedBefore
    // (seconds since the epoch), of nLeastSize bytes or more and nMostSize
    // or fewer, is kept.
    std::int64_t nModifiedFrom = std::numeric_limits<std::int64_t>::min();
    std::int64_t nModifiedBefore = std::numeric_limits<std::int64_t>::max();
    std::uint64_t nLeastSize = 0;
    std::uint64_t nMostSize = std::numeric_limits<std::uint64_t>::max();

    bool Any() const {
        return nModifiedFrom != std::numeric_limits<std::int64_t>::min() ||
               nModifiedBefore != std::numeric_limits<std::int64_t>::max() || nLeastSize != 0 ||
               nMostSize != std::numeric_limits<std::uint64_t>::max();
    }
    // nModified: the whole seconds of the modification time; a time within
    // a second counts as that second, so "at or after" a whole second holds
    // for any part of it, and "before" it for none.
    bool Keeps(std::int64_t nModified, std::uint64_t nSize) const {
        return nModified >= nModifiedFrom && nModified < nModifiedBefore && nSize >= nLeastSize &&
               nSize <= nMostSize;
    }
};
