#pragma once
// The hash by which a no-repeat history knows a drawn file: its path below the
// search's root it was found under, hashed one name at a time down from it, so that a
// folder's hash comes from its parent's and its own name and the whole table
// is hashed without building a single path. The history's file holds these
// hashes: what they give for a path never changes.

#include <cstdint>
#include <string_view>

// The hash of a file or folder named name inside the folder whose hash is
// nFolder; the root of a search of one folder hashes to 0 (see RootHashes in
// engine/SearchKey.h for several).
std::uint64_t HashBelow(std::uint64_t nFolder, std::string_view name);

// The hash of path, a path that the walk of folder makes (the folder's text, a
// separator, then the names below it, as BuildFilePath gives it), from the
// folder's hash nFolder. False when path does not lie below folder.
bool HashOfPathBelow(std::string_view folder, std::string_view path, std::uint64_t& nHash,
                     std::uint64_t nFolder = 0);

// The hash of any bytes, by the same rule as a name's.
std::uint64_t HashOfBytes(std::string_view bytes);
