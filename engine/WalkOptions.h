#pragma once
// What a walk looks at: the folder, the names that match and the folders it
// enters. The window (its fields and the options dialog's settings) and
// velbrina-draw's arguments each fill one, the search job carries it to the
// walk, and a no-repeat history tells two searches apart by it.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// A moment that a file's modification time is held to: nSeconds back from the
// start of the walk (bBack), or nSeconds since the epoch. Kept as given, so
// that "the last week" names one search from one day to the next.
struct WalkMoment {
    bool bSet = false;
    bool bBack = false;
    std::int64_t nSeconds = 0;
    bool operator==(const WalkMoment&) const = default;
};

struct WalkOptions {
    // The folder to search, as the user gave it: the walk's first root.
    std::string szFolder;
    // The walk's further roots, in order, walked in the same breadth-first
    // walk as szFolder, whose queue starts with all of them; a folder met
    // under two is listed once, under the first to meet it. The window and
    // velbrina-draw search one folder and give none.
    std::vector<std::string> szMoreFolders;
    // 1: the folders below szFolder take part.
    std::uint8_t bSubFolder = 0;
    // The wildcard list that file names must match.
    std::string szWildCard;
    // The options below are each off by default, and while all are off the
    // walk is the plain one.
    // 1: a name that begins with "." neither matches as a file nor is entered
    // as a folder.
    std::uint8_t bSkipHidden = 0;
    // 1: a folder on another device than szFolder is not entered.
    std::uint8_t bOneFileSystem = 0;
    // A wildcard list of folder names, matched as szWildCard is; a folder whose
    // name matches is not entered. Empty: none is left out.
    std::string szExcludeFolders;
    // A file that matches is kept only where it was modified at or after
    // newerThan, before olderThan, and holds nLeastSize bytes or more and
    // nMostSize or fewer; its status (a link's target's) tells.
    WalkMoment newerThan;
    WalkMoment olderThan;
    std::uint64_t nLeastSize = 0;
    std::uint64_t nMostSize = std::numeric_limits<std::uint64_t>::max();

    // Whether any of the four bounds above is set.
    bool HasFileFilter() const {
        return newerThan.bSet || olderThan.bSet || nLeastSize != 0 ||
               nMostSize != std::numeric_limits<std::uint64_t>::max();
    }
};

// The walk's roots in order: szFolder, then szMoreFolders.
inline std::vector<std::string_view> WalkRoots(const WalkOptions& walk) {
    std::vector<std::string_view> roots = {walk.szFolder};
    roots.insert(roots.end(), walk.szMoreFolders.begin(), walk.szMoreFolders.end());
    return roots;
}
