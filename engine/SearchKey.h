#pragma once
// How a no-repeat history tells searches apart: by the walk's options, with
// the folder as an absolute, lexically normal path, so that every spelling of
// one folder (x, x/, ./x, /abs/x) is one search and the same relative text
// typed in two current folders is two.

#include "engine/WalkOptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The folder as an absolute path with no "." or ".." names and no repeated or
// trailing separator ("/" for the root): a relative one is taken from the
// current folder, and ".." takes away the name before it as written, links
// not followed. A relative folder when the current one cannot be known is
// only made normal.
std::string NormalFolderPath(const std::string& strFolder);

// The key of the search that the walk's options name: a hash of the key's
// version, the flags, the folders (the roots' normal paths as a set: in any
// order, each once), the wildcard list and the excluded folders. A new
// version of the key gives every search a new key, so that the draws kept
// under an old one are never taken for another search's. A search of one
// folder (however often and however spelled) keeps the key of version 2,
// which names only that folder, so that the histories written before several
// roots were known read as they did; a search of several has one of version
// 3, which names each. A search with a file filter has one of version 4,
// which adds the filter as given (an age counted back from the walk's start
// stays one search from day to day).
std::uint64_t SearchHistoryKey(const WalkOptions& walk);

// What the hash of each file of the search begins from, for each root in
// order (engine/PathHash.h): 0 for a search of one folder, whose key names
// it, as ever; with several, the hash of the root's normal path, so that the
// same name below two roots is two files.
std::vector<std::uint64_t> RootHashes(const WalkOptions& walk);

// The hash of a file that the walk of walk names by path (as BuildFilePath
// gives it), below the longest of the roots that begins it: the root it was
// found under, as the walk lists each root before anything inside another.
// False when the path lies below none.
bool HashOfFoundPath(const WalkOptions& walk, std::string_view path, std::uint64_t& nHash);
