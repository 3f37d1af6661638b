#pragma once
// The results of a search: every folder it listed or queued and every matching
// file, each as a parent folder's index and a name in the pool. Full paths are
// never stored; BuildFolderPath rebuilds them. Each search job holds its own
// (SearchJob::tables), so that searches in one process keep apart. One thread
// at a time uses them: the search worker while it runs, otherwise the front
// end. Nothing here takes a lock or tests an index.

#include "engine/BulkArray.h"
#include "engine/NamePool.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TableEntry {
    // Folder table: the parent folder's index, -1 for a root, the folder that
    // the walk started from (the walk's roots are its first entries).
    // File table: the index of the folder that holds the file.
    std::int32_t nParent;
    // The index, among the walk's roots, of the root that the folder (or the
    // file's folder) lies below, or is.
    std::int32_t nRoot;
    // The name as the listing gave it; for a root, the folder text as given.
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

// What no-repeat draws keep of the files (engine/TableHashes.h).
struct TableHashes;

// The pool and the two tables of one search, made in this order and destroyed
// in the reverse one. The tables start with room for 10000 folders and 100000
// files.
struct SearchTables {
    SearchTables();
    ~SearchTables();
    SearchTables(const SearchTables&) = delete;
    SearchTables& operator=(const SearchTables&) = delete;

    CNamePool namePool;
    FolderTable folderTable{10000};
    FileTable fileTable{100000};
    // For each root of the walk that filled the tables, what the hashes of
    // the files below it begin from (RootHashes, engine/SearchKey.h): one
    // root's, 0, until a walk says otherwise.
    std::vector<std::uint64_t> rootHashes{0};
    // Made by the first walk or draw that needs the files' hashes.
    std::unique_ptr<TableHashes> pHashes;
};

// The folder table as a chain of parents (platform/system/listing/FolderChain.h).
struct FolderChain {
    const FolderTable& folders;
    std::int64_t ParentOf(std::int64_t n) const {
        return folders.GetAt(static_cast<std::size_t>(n)).nParent;
    }
    std::string_view NameOf(std::int64_t n) const {
        return folders.GetAt(static_cast<std::size_t>(n)).pszName;
    }
};

// Replaces strPath with the full path of the folder at nIndex of the folder
// table: its root's name as it was given, then a separator and a name for each
// level below it. A root that ends in the separator keeps it, so the join
// doubles it.
void BuildFolderPath(const SearchTables& tables, std::int32_t nIndex, std::string& strPath);

// Replaces strPath with the full path of the file at nIndex of the file table:
// its folder's path, a separator and its name.
void BuildFilePath(const SearchTables& tables, std::size_t nIndex, std::string& strPath);
