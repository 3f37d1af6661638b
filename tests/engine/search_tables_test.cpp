/*
 * Checks how folder paths are put together from parent indices and pooled names, and how an entry
 * table's storage grows and is kept. The path tests fill the folder table through SetFolders and
 * read it through PathOf, while the storage tests append straight to the file table and measure it
 * with Capacity. Parents are given as indices into the same table, so an entry's parent has to
 * stand at the index that the entry names.
 */
#include "RecordedBulkMemory.h"
#include "engine/SearchTables.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Fills the folder table with the given (parent, name) entries, root first.
void SetFolders(SearchTables& tables,
                std::initializer_list<std::pair<std::int32_t, const char*>> entries) {
    // The entries hold the names that the pool handed out, so table and pool are emptied together;
    // old entries must not outlive their names.
    tables.folderTable.Clear();
    tables.namePool.Reset();
    for (const auto& [nParent, pszName] : entries)
        tables.folderTable.Append(TableEntry{nParent, 0, tables.namePool.AddName(pszName)});
}

// The entries the table's storage holds.
std::size_t Capacity(const CEntryTable& table) {
    // Finds the recorded memory run that starts at entry 0 and divides its bytes by the size of an
    // entry. Only the address of entry 0 is used, so this is also called on a table just cleared.
    return BulkRunAt(&table.GetAt(0)).nBytes / sizeof(TableEntry);
}

std::string PathOf(const SearchTables& tables, std::int32_t nIndex) {
    // The old text shows that the path replaces what the string held and is not appended to it.
    std::string strPath = "left over from before";
    BuildFolderPath(tables, nIndex, strPath);
    return strPath;
}

// Index 4 is "1977" with parent 3, "live", whose parent is 2, "rock", whose parent is 0, the root
// with parent -1.
TEST(search_tables_test, folder_paths_follow_the_parents) {
    SearchTables tables;
    SetFolders(tables, {{-1, "/media/music"}, {0, "jazz"}, {0, "rock"}, {2, "live"}, {3, "1977"}});
    EXPECT_EQ(PathOf(tables, 0), "/media/music");
    EXPECT_EQ(PathOf(tables, 1), "/media/music/jazz");
    EXPECT_EQ(PathOf(tables, 3), "/media/music/rock/live");
    EXPECT_EQ(PathOf(tables, 4), "/media/music/rock/live/1977");
}

// One separator is put before each name below the root whatever the root ends in, so "/" and
// "home" give "//home".
TEST(search_tables_test, a_root_that_ends_in_the_separator_keeps_it) {
    SearchTables tables;
    SetFolders(tables, {{-1, "/"}, {0, "home"}, {1, "x"}});
    EXPECT_EQ(PathOf(tables, 0), "/");
    EXPECT_EQ(PathOf(tables, 1), "//home");
    EXPECT_EQ(PathOf(tables, 2), "//home/x");
    SetFolders(tables, {{-1, "/srv/"}, {0, "a"}});
    EXPECT_EQ(PathOf(tables, 1), "/srv//a");
}

// Each entry is the parent of the next, 5000 levels of 255 bytes and a separator below "/r": a
// path of 1,280,002 bytes, which no buffer of a usual path length would hold.
TEST(search_tables_test, paths_of_any_length_and_depth) {
    SearchTables tables;
    std::string name(255, 'd');
    tables.folderTable.Clear();
    tables.namePool.Reset();
    tables.folderTable.Append(TableEntry{-1, 0, tables.namePool.AddName("/r")});
    std::string expected = "/r";
    for (std::int32_t i = 0; i < 5000; ++i) {
        tables.folderTable.Append(TableEntry{i, 0, tables.namePool.AddName(name.c_str())});
        expected += "/" + name;
    }
    EXPECT_EQ(PathOf(tables, 5000), expected);
}

TEST(search_tables_test, tables_start_reserved_and_clearing_keeps_their_storage) {
    SearchTables tables;
    // New tables: nothing has grown them yet.
    EXPECT_GE(Capacity(tables.folderTable), 10000u);
    EXPECT_GE(Capacity(tables.fileTable), 100000u);

    tables.fileTable.Clear();
    // The bound is inclusive: 100,001 entries, one more than the smallest reserve accepted above.
    for (std::int32_t i = 0; i <= 100000; ++i)
        tables.fileTable.Append(TableEntry{i, 0, "f"});
    std::size_t nGrown = Capacity(tables.fileTable);
    EXPECT_GT(nGrown, 100000u);
    EXPECT_EQ(tables.fileTable.GetAt(100000).nParent, 100000);
    tables.fileTable.Clear();
    EXPECT_EQ(tables.fileTable.GetSize(), 0u);
    EXPECT_EQ(Capacity(tables.fileTable), nGrown);
    for (std::int32_t i = 0; i <= 100000; ++i)
        tables.fileTable.Append(TableEntry{i, 0, "f"});
    EXPECT_EQ(Capacity(tables.fileTable), nGrown) << "the next search appends without growing";
    tables.fileTable.Clear();
}

TEST(search_tables_test, entries_keep_their_values_through_every_doubling) {
    SearchTables tables;
    tables.fileTable.Clear();
    std::size_t nCapacity = Capacity(tables.fileTable);
    std::size_t nDoublings = 0;
    const std::int32_t nEntries = 1700000;
    for (std::int32_t i = 0; i < nEntries; ++i) {
        // The name is a made-up address, different for each entry and never read through. Adding 1
        // keeps the first one from being null.
        tables.fileTable.Append(
            TableEntry{i, 0, reinterpret_cast<const char*>(std::uintptr_t{1} + i)});
        if (Capacity(tables.fileTable) != nCapacity) {
            EXPECT_EQ(Capacity(tables.fileTable), 2 * nCapacity) << "at entry " << i;
            nCapacity = Capacity(tables.fileTable);
            ++nDoublings;
        }
    }
    // Any first capacity below 212,500 needs at least four doublings for 1,700,000 entries; from
    // exactly 100,000 it takes five, up to 3,200,000.
    EXPECT_GE(nDoublings, 4u);
    ASSERT_EQ(tables.fileTable.GetSize(), static_cast<std::size_t>(nEntries));
    // Wrong entries are counted and checked once, since a check per entry could print over a
    // million failures.
    std::int32_t nWrong = 0;
    for (std::int32_t i = 0; i < nEntries; ++i) {
        const TableEntry& entry = tables.fileTable.GetAt(static_cast<std::size_t>(i));
        if (entry.nParent != i ||
            entry.pszName != reinterpret_cast<const char*>(std::uintptr_t{1} + i))
            ++nWrong;
    }
    EXPECT_EQ(nWrong, 0);
    tables.fileTable.Clear();
}

} // namespace
