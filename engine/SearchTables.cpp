#include "engine/SearchTables.h"

#include "platform/system/BulkMemory.h"
#include "platform/system/WinTypes.h"

#include <cstring>

// One definition site keeps the three in their order of construction.
CNamePool g_namePool;
FolderTable g_folderTable(10000);
FileTable g_fileTable(100000);

namespace {

// Storage added by growing takes huge pages; so does a reservation of half a run
// or more (the file table's), meant for walks that fill much of it. A smaller
// one (the folder table's) takes small pages, which small walks leave unused.
BulkPages PagesToReserve(std::size_t nBytes) {
    return nBytes >= BULK_RUN_SIZE / 2 ? BulkPages::Huge : BulkPages::Small;
}

} // namespace

CEntryTable::CEntryTable(std::size_t nReserved)
    : m_pEntries(static_cast<TableEntry*>(AllocateBulk(
          nReserved * sizeof(TableEntry), PagesToReserve(nReserved * sizeof(TableEntry))))),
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
    // Two passes up the chain of parents: one to size the path, one to fill it
    // from its end, so that no depth of tree needs a stack or a second buffer.
    std::size_t nLength = 0;
    for (std::int32_t i = nIndex;;) {
        const TableEntry& entry = g_folderTable.GetAt(static_cast<std::size_t>(i));
        nLength += std::strlen(entry.pszName);
        if (entry.nParent < 0)
            break;
        ++nLength;
        i = entry.nParent;
    }
    strPath.resize(nLength);
    std::size_t nEnd = nLength;
    for (std::int32_t i = nIndex;;) {
        const TableEntry& entry = g_folderTable.GetAt(static_cast<std::size_t>(i));
        std::size_t nName = std::strlen(entry.pszName);
        nEnd -= nName;
        std::memcpy(strPath.data() + nEnd, entry.pszName, nName);
        if (entry.nParent < 0)
            break;
        strPath[--nEnd] = PATH_SEPARATOR;
        i = entry.nParent;
    }
}

void BuildFilePath(std::size_t nIndex, std::string& strPath) {
    const TableEntry& file = g_fileTable.GetAt(nIndex);
    BuildFolderPath(file.nParent, strPath);
    strPath += PATH_SEPARATOR;
    strPath += file.pszName;
}
