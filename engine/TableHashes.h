#pragma once
// The hashes of the tables' files (engine/PathHash.h), in the file table's
// order: what a no-repeat draw asks its history about. A walk that draws
// without repeats makes them as it goes, while each name is at hand and its
// length known, which costs it far less than a pass over the tables after it;
// otherwise the first draw that needs them makes them. Either way they are
// kept with the tables, so that further draws from the same tables (the
// window's search lock) only ask the history.

#include "engine/BulkArray.h"
#include "engine/SearchTables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CHashSet;

// What the tables keep of their files for no-repeat draws (SearchTables::
// pHashes), and a walk's notes while it makes them.
struct TableHashes {
    // The file table's generation that the file hashes are those of.
    std::uint64_t nGeneration = ~std::uint64_t{0};
    // Every folder's, while a walk makes them; the roots' are the tables'
    // rootHashes.
    std::vector<std::uint64_t> folders;
    // Bulk memory, as the file table: each page of the hashes of a large walk
    // is written once, never copied as a vector's would be while it grows.
    CBulkArray<std::uint64_t> files{BULK_RUN_SIZE / sizeof(std::uint64_t)};
    // The set the walk notes files against, and the files it noted: a bit
    // for each, 64 to a word, the words past the last noted file left out.
    const CHashSet* pNoting = nullptr;
    std::vector<std::uint64_t> noted;
    // Each file is asked of the set in two steps, each some files after what
    // it reads was fetched: the set is too large for the processor's cache,
    // and the walk's work on the files between hides the wait for it. The
    // files before nFiltered have had their filter bit asked, those before
    // nConfirmed their slots too; whether the filter let a file through is
    // kept for the files between, at their index modulo PIPE. A file's filter
    // bit is asked FILTER_LAG files after its hash was fetched, its slots
    // SLOTS_LAG files after; at most PIPE.
    static constexpr std::size_t FILTER_LAG = 8;
    static constexpr std::size_t SLOTS_LAG = 16;
    static constexpr std::size_t PIPE = 32;
    std::size_t nFiltered = 0;
    std::size_t nConfirmed = 0;
    std::array<bool, PIPE> passed{};
};

// For the walk as it appends to the tables, and for TableFileHashes after
// one: BeginTableHashes, then a call for each folder below the roots and each
// file, in the tables' order, then EndTableHashes.
TableHashes& BeginTableHashes(SearchTables& tables);
void HashFolderEntry(TableHashes& hashes, std::int32_t nParent, const char* pszName,
                     std::size_t nLength);
void HashFileEntry(TableHashes& hashes, std::int32_t nFolder, const char* pszName,
                   std::size_t nLength);
void EndTableHashes(SearchTables& tables);

// The hashes of every file of the tables, made now if they were not.
std::span<const std::uint64_t> TableFileHashes(SearchTables& tables);

// For a walk given the hashes that a no-repeat history holds for its search
// (by another thread, which reads the history while the walk runs): from the
// call on, on the walk's thread between folders, the walk notes the files
// whose hashes the set holds, those it has hashed already included. The set
// must last until TakeFilesNotedIn.
void NoteFilesIn(TableHashes& hashes, const CHashSet& drawn);
// After the walk: the files that the walk noted against drawn, moved into
// noted, a bit for each (file k: bit k % 64 of word k / 64), as many words as
// reach the last one. False, noted untouched, when the walk was given no set
// or another one, or the tables were walked again since. Either way the notes
// are gone afterwards.
bool TakeFilesNotedIn(SearchTables& tables, const CHashSet& drawn,
                      std::vector<std::uint64_t>& noted);
