#include "engine/SearchTables.h"

#include "platform/system/base/WinTypes.h"
#include "platform/system/listing/FolderChain.h"
#include "platform/system/memory/BulkMemory.h"

#include <cstring>

// One definition site keeps the three in their order of construction.
CNamePool g_namePool;
FolderTable g_folderTable(10000);
FileTable g_fileTable(100000);

CEntryTable::CEntryTable(std::size_t nReserved)
    : m_pEntries(static_cast<TableEntry*>(AllocateBulk(nReserved * sizeof(TableEntry)))),
      m_nSize(0), m_nCapacity(nReserved) {}

CEntryTable::~CEntryTable() {
    FreeBulk(m_pEntries, m_nCapacity * sizeof(TableEntry));
}

void CEntryTable::Grow() {
    std::size_t nCapacity = m_nCapacity ? 2 * m_nCapacity : 1;
    m_pEntries = static_cast<TableEntry*>(
        GrowBulk(m_pEntries, m_nCapacity * sizeof(TableEntry), nCapacity * sizeof(TableEntry)));
    m_nCapacity = nCapacity;
}

void BuildFolderPath(std::int32_t nIndex, std::string& strPath) {
    BuildChainPath(FolderChain{}, nIndex, strPath);
}

void BuildFilePath(std::size_t nIndex, std::string& strPath) {
    const TableEntry& file = g_fileTable.GetAt(nIndex);
    BuildFolderPath(file.nParent, strPath);
    strPath += PATH_SEPARATOR;
    strPath += file.pszName;
}
