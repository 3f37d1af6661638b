#pragma once
// The process-wide results of the last search: every folder it listed or queued
// and every matching file, each as a parent folder's index and a name in the
// pool. Full paths are never stored; BuildFolderPath rebuilds them.
// One thread at a time uses them: the search worker while it runs, otherwise the
// user-interface thread. Nothing here takes a lock or tests an index.

#include "engine/NamePool.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TableEntry {
    // Folder table: the parent folder's index, -1 for the root folder.
    // File table: the index of the folder that holds the file.
    std::int32_t nParent;
    // The name as the listing gave it; for the root, the search's folder text.
    const char* pszName;
};

// A growable array of entries in the order appended. It doubles its storage when
// full, and clearing keeps the storage. The storage is bulk memory: growing
// moves the entries' pages instead of copying them.
class CEntryTable {
  public:
    explicit CEntryTable(std::size_t nReserved);
    ~CEntryTable();
    CEntryTable(const CEntryTable&) = delete;
    CEntryTable& operator=(const CEntryTable&) = delete;

    std::size_t GetSize() const { return m_nSize; }
    const TableEntry& GetAt(std::size_t nIndex) const { return m_pEntries[nIndex]; }
    void Append(const TableEntry& entry) {
        if (m_nSize == m_nCapacity)
            Grow();
        m_pEntries[m_nSize++] = entry;
    }
    void Clear() {
        m_nSize = 0;
        ++m_nGeneration;
    }
    // Counts the clears, so that what is kept about the entries (the files'
    // hashes of CDrawnEntries) knows when they have been replaced.
    std::uint64_t GetGeneration() const { return m_nGeneration; }

  private:
    void Grow();

    TableEntry* m_pEntries;
    std::size_t m_nSize;
    std::size_t m_nCapacity;
    std::uint64_t m_nGeneration = 0;
};

using FolderTable = CEntryTable;
using FileTable = CEntryTable;

// Created in this order before main runs, destroyed in the reverse order when the
// process ends. The tables start with room for 10000 folders and 100000 files.
extern CNamePool g_namePool;
extern FolderTable g_folderTable;
extern FileTable g_fileTable;

// g_folderTable as a chain of parents (platform/system/listing/FolderChain.h).
struct FolderChain {
    std::int64_t ParentOf(std::int64_t n) const {
        return g_folderTable.GetAt(static_cast<std::size_t>(n)).nParent;
    }
    std::string_view NameOf(std::int64_t n) const {
        return g_folderTable.GetAt(static_cast<std::size_t>(n)).pszName;
    }
};

// Replaces strPath with the full path of the folder at nIndex of g_folderTable:
// the root's name as it was given, then a separator and a name for each level
// below it. A root that ends in the separator keeps it, so the join doubles it.
void BuildFolderPath(std::int32_t nIndex, std::string& strPath);

// Replaces strPath with the full path of the file at nIndex of g_fileTable: its
// folder's path, a separator and its name.
void BuildFilePath(std::size_t nIndex, std::string& strPath);
