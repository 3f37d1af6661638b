#pragma once
// What a walk looks at: the folder, the names that match and the folders it
// enters. The window (its fields and the options dialog's settings) and
// velbrina-draw's arguments each fill one, the search job carries it to the
// walk, and a no-repeat history tells two searches apart by it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
};

// The walk's roots in order: szFolder, then szMoreFolders.
inline std::vector<std::string_view> WalkRoots(const WalkOptions& walk) {
    std::vector<std::string_view> roots = {walk.szFolder};
    roots.insert(roots.end(), walk.szMoreFolders.begin(), walk.szMoreFolders.end());
    return roots;
}
