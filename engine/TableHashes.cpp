/*
 * Turns the folders and files of a search's tables into 64-bit hashes, each built from its parent
 * folder's hash, and marks in a bitmap the files whose hash a given set holds. Entries go in
 * between BeginTableHashes and EndTableHashes, parents first, because a parent's hash is looked up
 * by its index. While a set is attached, each new file also moves older ones through a filter test
 * and then a slot test. TakeFilesNotedIn finishes the files still waiting and hands the bitmap
 * over.
 */
#include "engine/TableHashes.h"

#include "engine/HashSet.h"
#include "engine/PathHash.h"
#include "engine/SearchTables.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace {

void Note(TableHashes& hashes, std::size_t nIndex) {
    // File 130 is bit 2 of word 2, so the bitmap grows to three words, the new ones zero.
    if (hashes.noted.size() <= nIndex / 64)
        hashes.noted.resize(nIndex / 64 + 1);
    hashes.noted[nIndex / 64] |= std::uint64_t{1} << (nIndex % 64);
}

// The filter's step for the file at nIndex, and the fetch of its slots when
// it is let through.
void Filter(TableHashes& hashes, std::size_t nIndex) {
    const std::uint64_t nHash = hashes.files[nIndex];
    const bool bPassed = hashes.pNoting->MayContain(nHash);
    if (bPassed)
        hashes.pNoting->FetchSlotsOf(nHash);
    hashes.passed[nIndex % TableHashes::PIPE] = bPassed;
}

void Confirm(TableHashes& hashes, std::size_t nIndex) {
    if (hashes.passed[nIndex % TableHashes::PIPE] &&
        hashes.pNoting->SlotsContain(hashes.files[nIndex]))
        Note(hashes, nIndex);
}

// The steps that are due once the hash of the file at nNewest is in.
void NoteNewest(TableHashes& hashes, std::size_t nNewest) {
    hashes.pNoting->FetchFilterOf(hashes.files[nNewest]);
    // With file 20 the newest, this filters up to file 12 and the next loop confirms up to file 4.
    // The lag is added on the left because nNewest minus the lag would wrap for the first files.
    while (hashes.nFiltered + TableHashes::FILTER_LAG <= nNewest)
        Filter(hashes, hashes.nFiltered++);
    while (hashes.nConfirmed + TableHashes::SLOTS_LAG <= nNewest)
        Confirm(hashes, hashes.nConfirmed++);
}

// The steps of every file still in the pipe.
void EndNoting(TableHashes& hashes) {
    // At most 16 files are unconfirmed here, so filtering them all first overwrites no flag in
    // passed that Confirm still needs.
    while (hashes.nFiltered < hashes.files.GetSize())
        Filter(hashes, hashes.nFiltered++);
    while (hashes.nConfirmed < hashes.files.GetSize())
        Confirm(hashes, hashes.nConfirmed++);
}

} // namespace

TableHashes& BeginTableHashes(SearchTables& tables) {
    if (!tables.pHashes)
        tables.pHashes = std::make_unique<TableHashes>();
    TableHashes& hashes = *tables.pHashes;
    // Matches no finished table until EndTableHashes stamps the real generation.
    hashes.nGeneration = ~std::uint64_t{0};
    // The walk's roots are the first folders.
    hashes.folders = tables.rootHashes;
    hashes.files.Clear();
    hashes.pNoting = nullptr;
    hashes.noted.clear();
    hashes.nFiltered = hashes.nConfirmed = 0;
    return hashes;
}

void HashFolderEntry(TableHashes& hashes, std::int32_t nParent, const char* pszName,
                     std::size_t nLength) {
    std::vector<std::uint64_t>& folders = hashes.folders;
    // The new hash's position must equal the folder's index in the folder table, so no folder may
    // be skipped.
    folders.push_back(HashBelow(folders[static_cast<std::size_t>(nParent)], {pszName, nLength}));
}

void HashFileEntry(TableHashes& hashes, std::int32_t nFolder, const char* pszName,
                   std::size_t nLength) {
    const std::uint64_t nHash =
        HashBelow(hashes.folders[static_cast<std::size_t>(nFolder)], {pszName, nLength});
    hashes.files.Append(nHash);
    if (hashes.pNoting)
        NoteNewest(hashes, hashes.files.GetSize() - 1);
}

void EndTableHashes(SearchTables& tables) {
    TableHashes& hashes = *tables.pHashes;
    hashes.nGeneration = tables.fileTable.GetGeneration();
    hashes.folders = {};
}

std::span<const std::uint64_t> TableFileHashes(SearchTables& tables) {
    if (const TableHashes* pHashes = tables.pHashes.get();
        pHashes && pHashes->nGeneration == tables.fileTable.GetGeneration() &&
        pHashes->files.GetSize() == tables.fileTable.GetSize())
        return pHashes->files.Items();
    // As the walk would have made them: parents come before their folders in
    // the table, and the files after the folders that hold them.
    TableHashes& hashes = BeginTableHashes(tables);
    // The roots' hashes are already in place; starting at 0 would add them twice and shift every
    // later index.
    for (std::size_t i = tables.rootHashes.size(); i < tables.folderTable.GetSize(); ++i) {
        const TableEntry& folder = tables.folderTable.GetAt(i);
        HashFolderEntry(hashes, folder.nParent, folder.pszName, std::strlen(folder.pszName));
    }
    for (std::size_t k = 0; k < tables.fileTable.GetSize(); ++k) {
        const TableEntry& file = tables.fileTable.GetAt(k);
        HashFileEntry(hashes, file.nParent, file.pszName, std::strlen(file.pszName));
    }
    EndTableHashes(tables);
    return hashes.files.Items();
}

void NoteFilesIn(TableHashes& hashes, const CHashSet& drawn) {
    hashes.pNoting = &drawn;
    for (std::size_t k = 0; k < hashes.files.GetSize(); ++k)
        if (drawn.Contains(hashes.files[k]))
            Note(hashes, k);
    // The pipe resumes behind the files just checked: after 100 of them, file 100 is filtered when
    // file 108 arrives and confirmed at file 116.
    hashes.nFiltered = hashes.nConfirmed = hashes.files.GetSize();
}

bool TakeFilesNotedIn(SearchTables& tables, const CHashSet& drawn,
                      std::vector<std::uint64_t>& noted) {
    if (!tables.pHashes)
        return false;
    TableHashes& hashes = *tables.pHashes;
    const bool bNoted =
        hashes.pNoting == &drawn && hashes.nGeneration == tables.fileTable.GetGeneration();
    if (bNoted) {
        // Must precede the move, or matches among the last files would be lost.
        EndNoting(hashes);
        noted = std::move(hashes.noted);
    }
    hashes.noted.clear();
    hashes.pNoting = nullptr;
    return bNoted;
}
