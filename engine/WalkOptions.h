#pragma once
// What a walk looks at: the folder, the names that match and the folders it
// enters. The window (its fields and the options dialog's settings) and
// velbrina-draw's arguments each fill one, the search job carries it to the
// walk, and a no-repeat history tells two searches apart by it.

#include <cstdint>
#include <string>

struct WalkOptions {
    // The folder to search, as the user gave it.
    std::string szFolder;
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
