#include "engine/TableHashes.h"

#include "engine/BulkArray.h"
#include "engine/HashSet.h"
#include "engine/PathHash.h"
#include "engine/SearchTables.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

struct TableHashes {
    // The file table's generation that the file hashes are those of.
    std::uint64_t nGeneration = ~std::uint64_t{0};
    // Every folder's, while a walk makes them; the root's is 0.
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

TableHashes& Hashes() {
    static TableHashes s_hashes;
    return s_hashes;
}

void Note(TableHashes& hashes, std::size_t nIndex) {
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
    while (hashes.nFiltered + TableHashes::FILTER_LAG <= nNewest)
        Filter(hashes, hashes.nFiltered++);
    while (hashes.nConfirmed + TableHashes::SLOTS_LAG <= nNewest)
        Confirm(hashes, hashes.nConfirmed++);
}

// The steps of every file still in the pipe.
void EndNoting(TableHashes& hashes) {
    while (hashes.nFiltered < hashes.files.GetSize())
        Filter(hashes, hashes.nFiltered++);
    while (hashes.nConfirmed < hashes.files.GetSize())
        Confirm(hashes, hashes.nConfirmed++);
}

} // namespace

void BeginTableHashes() {
    TableHashes& hashes = Hashes();
    hashes.nGeneration = ~std::uint64_t{0};
    hashes.folders.assign(1, 0);
    hashes.files.Clear();
    hashes.pNoting = nullptr;
    hashes.noted.clear();
    hashes.nFiltered = hashes.nConfirmed = 0;
}

void HashFolderEntry(std::int32_t nParent, const char* pszName, std::size_t nLength) {
    std::vector<std::uint64_t>& folders = Hashes().folders;
    folders.push_back(HashBelow(folders[static_cast<std::size_t>(nParent)], {pszName, nLength}));
}

void HashFileEntry(std::int32_t nFolder, const char* pszName, std::size_t nLength) {
    TableHashes& hashes = Hashes();
    const std::uint64_t nHash =
        HashBelow(hashes.folders[static_cast<std::size_t>(nFolder)], {pszName, nLength});
    hashes.files.Append(nHash);
    if (hashes.pNoting)
        NoteNewest(hashes, hashes.files.GetSize() - 1);
}

void EndTableHashes() {
    TableHashes& hashes = Hashes();
    hashes.nGeneration = g_fileTable.GetGeneration();
    hashes.folders = {};
}

std::span<const std::uint64_t> TableFileHashes() {
    TableHashes& hashes = Hashes();
    if (hashes.nGeneration == g_fileTable.GetGeneration() &&
        hashes.files.GetSize() == g_fileTable.GetSize())
        return hashes.files.Items();
    // As the walk would have made them: parents come before their folders in
    // the table, and the files after the folders that hold them.
    BeginTableHashes();
    for (std::size_t i = 1; i < g_folderTable.GetSize(); ++i) {
        const TableEntry& folder = g_folderTable.GetAt(i);
        HashFolderEntry(folder.nParent, folder.pszName, std::strlen(folder.pszName));
    }
    for (std::size_t k = 0; k < g_fileTable.GetSize(); ++k) {
        const TableEntry& file = g_fileTable.GetAt(k);
        HashFileEntry(file.nParent, file.pszName, std::strlen(file.pszName));
    }
    EndTableHashes();
    return hashes.files.Items();
}

void NoteFilesIn(const CHashSet& drawn) {
    TableHashes& hashes = Hashes();
    hashes.pNoting = &drawn;
    for (std::size_t k = 0; k < hashes.files.GetSize(); ++k)
        if (drawn.Contains(hashes.files[k]))
            Note(hashes, k);
    hashes.nFiltered = hashes.nConfirmed = hashes.files.GetSize();
}

bool TakeFilesNotedIn(const CHashSet& drawn, std::vector<std::uint64_t>& noted) {
    TableHashes& hashes = Hashes();
    const bool bNoted =
        hashes.pNoting == &drawn && hashes.nGeneration == g_fileTable.GetGeneration();
    if (bNoted) {
        EndNoting(hashes);
        noted = std::move(hashes.noted);
    }
    hashes.noted.clear();
    hashes.pNoting = nullptr;
    return bNoted;
}
