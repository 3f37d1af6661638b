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
#include <span>
#include <vector>

class CHashSet;

// For the walk as it appends to the tables, and for TableFileHashes after
// one: BeginTableHashes, then a call for each folder below the root and each
// file, in the tables' order, then EndTableHashes.
void BeginTableHashes();
void HashFolderEntry(std::int32_t nParent, const char* pszName, std::size_t nLength);
void HashFileEntry(std::int32_t nFolder, const char* pszName, std::size_t nLength);
void EndTableHashes();

// The hashes of every file of the tables, made now if they were not.
std::span<const std::uint64_t> TableFileHashes();

// For a walk given the hashes that a no-repeat history holds for its search
// (by another thread, which reads the history while the walk runs): from the
// call on, on the walk's thread between folders, the walk notes the files
// whose hashes the set holds, those it has hashed already included. The set
// must last until TakeFilesNotedIn.
void NoteFilesIn(const CHashSet& drawn);
// After the walk: the files that the walk noted against drawn, moved into
// noted, a bit for each (file k: bit k % 64 of word k / 64), as many words as
// reach the last one. False, noted untouched, when the walk was given no set
// or another one, or the tables were walked again since. Either way the notes
// are gone afterwards.
bool TakeFilesNotedIn(const CHashSet& drawn, std::vector<std::uint64_t>& noted);
