#include "engine/TableHashes.h"

#include "engine/PathHash.h"
#include "engine/SearchTables.h"

#include <cstring>
#include <string_view>

namespace {

struct TableHashes {
    // The file table's generation that the file hashes are those of.
    std::uint64_t nGeneration = ~std::uint64_t{0};
    // Every folder's, while a walk makes them; the root's is 0.
    std::vector<std::uint64_t> folders;
    std::vector<std::uint64_t> files;
};

TableHashes& Hashes() {
    static TableHashes s_hashes;
    return s_hashes;
}

} // namespace

void BeginTableHashes() {
    TableHashes& hashes = Hashes();
    hashes.nGeneration = ~std::uint64_t{0};
    hashes.folders.assign(1, 0);
    hashes.files.clear();
}

void HashFolderEntry(std::int32_t nParent, const char* pszName, std::size_t nLength) {
    std::vector<std::uint64_t>& folders = Hashes().folders;
    folders.push_back(HashBelow(folders[static_cast<std::size_t>(nParent)], {pszName, nLength}));
}

void HashFileEntry(std::int32_t nFolder, const char* pszName, std::size_t nLength) {
    TableHashes& hashes = Hashes();
    hashes.files.push_back(
        HashBelow(hashes.folders[static_cast<std::size_t>(nFolder)], {pszName, nLength}));
}

void EndTableHashes() {
    TableHashes& hashes = Hashes();
    hashes.nGeneration = g_fileTable.GetGeneration();
    hashes.folders = {};
}

const std::vector<std::uint64_t>& TableFileHashes() {
    TableHashes& hashes = Hashes();
    if (hashes.nGeneration == g_fileTable.GetGeneration() &&
        hashes.files.size() == g_fileTable.GetSize())
        return hashes.files;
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
    return hashes.files;
}
