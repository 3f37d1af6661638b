/*
 * Holds the last walk's tables and rebuilds full paths from their parent indexes and names.
 */
#include "engine/SearchTables.h"

#include "platform/system/base/WinTypes.h"
#include "platform/system/listing/FolderChain.h"

#include <cstring>

// One definition site keeps the three in their order of construction.
CNamePool g_namePool;
FolderTable g_folderTable(10000);
FileTable g_fileTable(100000);

void BuildFolderPath(std::int32_t nIndex, std::string& strPath) {
    BuildChainPath(FolderChain{}, nIndex, strPath);
}

void BuildFilePath(std::size_t nIndex, std::string& strPath) {
    const TableEntry& file = g_fileTable.GetAt(nIndex);
    // This comes first because it replaces strPath; the separator and name are then appended.
    BuildFolderPath(file.nParent, strPath);
    strPath += PATH_SEPARATOR;
    strPath += file.pszName;
}
