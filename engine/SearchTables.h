#pragma once
// The process-wide results of the last search: every folder it listed or queued
// and every matching file, each as a parent folder's index and a name in the
// pool. Full paths are never stored; BuildFolderPath rebuilds them.
// One thread at a time uses them: the search worker while it runs, otherwise the
// user-interface thread. Nothing here takes a lock or tests an index.

#include "engine/BulkArray.h"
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

// The entries of a table in the order appended (engine/BulkArray.h), and the
// count of its clears.
class CEntryTable {
  public:
    explicit CEntryTable(std::size_t nReserved) : m_entries(nReserved) {}

    std::size_t GetSize() const { return m_entries.GetSize(); }
    const TableEntry& GetAt(std::size_t nIndex) const { return m_entries[nIndex]; }
    void Append(const TableEntry& entry) { m_entries.Append(entry); }
    void Clear() {
        m_entries.Clear();
        ++m_nGeneration;
    }
    // Counts the clears, so that what is kept about the entries (the files'
    // hashes of engine/TableHashes.h) knows when they have been replaced.
    std::uint64_t GetGeneration() const { return m_nGeneration; }

  private:
    CBulkArray<TableEntry> m_entries;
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
