/*
 * Rebuilds full paths from table indexes: a file's path is its folder's, followed up through the
 * parents, plus its own name.
 */
#include "engine/SearchTables.h"

#include "engine/TableHashes.h"
#include "platform/system/base/WinTypes.h"
#include "platform/system/listing/FolderChain.h"

// Defined here because deleting pHashes needs TableHashes complete, which the header only
// declares.
SearchTables::SearchTables() = default;
SearchTables::~SearchTables() = default;

void BuildFolderPath(const SearchTables& tables, std::int32_t nIndex, std::string& strPath) {
    BuildChainPath(FolderChain{tables.folderTable}, nIndex, strPath);
}

void BuildFilePath(const SearchTables& tables, std::size_t nIndex, std::string& strPath) {
    const TableEntry& file = tables.fileTable.GetAt(nIndex);
    BuildFolderPath(tables, file.nParent, strPath);
    strPath += PATH_SEPARATOR;
    strPath += file.pszName;
}
