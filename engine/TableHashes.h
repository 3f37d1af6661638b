#pragma once
// The hashes of the tables' files (engine/PathHash.h), in the file table's
// order: what a no-repeat draw asks its history about. A walk that draws
// without repeats makes them as it goes, while each name is at hand and its
// length known, which costs it far less than a pass over the tables after it;
// otherwise the first draw that needs them makes them. Either way they are
// kept with the tables, so that further draws from the same tables (the
// window's search lock) only ask the history.

#include <cstddef>
#include <cstdint>
#include <vector>

// For the walk as it appends to the tables, and for TableFileHashes after
// one: BeginTableHashes, then a call for each folder below the root and each
// file, in the tables' order, then EndTableHashes.
void BeginTableHashes();
void HashFolderEntry(std::int32_t nParent, const char* pszName, std::size_t nLength);
void HashFileEntry(std::int32_t nFolder, const char* pszName, std::size_t nLength);
void EndTableHashes();

// The hashes of every file of the tables, made now if they were not.
const std::vector<std::uint64_t>& TableFileHashes();
