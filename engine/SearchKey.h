#pragma once
// How a no-repeat history tells searches apart: by the walk's options, with
// the folder as an absolute, lexically normal path, so that every spelling of
// one folder (x, x/, ./x, /abs/x) is one search and the same relative text
// typed in two current folders is two.

#include "engine/WalkOptions.h"

#include <cstdint>
#include <string>

// The folder as an absolute path with no "." or ".." names and no repeated or
// trailing separator ("/" for the root): a relative one is taken from the
// current folder, and ".." takes away the name before it as written, links
// not followed. A relative folder when the current one cannot be known is
// only made normal.
std::string NormalFolderPath(const std::string& strFolder);

// The key of the search that the walk's options name: a hash of the key's
// version, the flags, the normal folder, the wildcard list and the excluded
// folders. A new version of the key gives every search a new key, so that the
// draws kept under an old one are never taken for another search's.
std::uint64_t SearchHistoryKey(const WalkOptions& walk);
