/*
 * Checks how folder paths are put together by climbing from an entry through its parents to the
 * root, and how the tables keep their storage while they grow and are cleared. The tables and the
 * name pool are globals that the tests share, so a test clears them before it fills them. The
 * check of the reserved sizes tells something only while no earlier test has outgrown them, so the
 * test that appends 1,700,000 entries comes after it.
 */
#include "RecordedBulkMemory.h"
#include "engine/SearchTables.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Fills g_folderTable with the given (parent, name) entries, root first.
void SetFolders(std::initializer_list<std::pair<std::int32_t, const char*>> entries) {
    // The entries point to names in the pool, so the two are emptied together; resetting the pool
    // alone would leave entries whose names are gone.
    g_folderTable.Clear();
    g_namePool.Reset();
    for (const auto& [nParent, pszName] : entries)
        g_folderTable.Append(TableEntry{nParent, g_namePool.AddName(pszName)});
}

// The entries the table's storage holds.
std::size_t Capacity(const CEntryTable& table) {
    // Entry 0 serves for its address alone, as the start of the storage, so this is called on an
    // empty table too.
    return BulkRunAt(&table.GetAt(0)).nBytes / sizeof(TableEntry);
}

// The string starts with text in it, so a build that added to its argument instead of replacing it
// would fail.
std::string PathOf(std::int32_t nIndex) {
    std::string strPath = "left over from before";
    BuildFolderPath(nIndex, strPath);
    return strPath;
}

TEST(search_tables_test, folder_paths_follow_the_parents) {
    // Entry 4 leads to 3, then 2, then 0, whose parent -1 ends the climb; the names are joined in
    // the reverse order.
    SetFolders({{-1, "/media/music"}, {0, "jazz"}, {0, "rock"}, {2, "live"}, {3, "1977"}});
    EXPECT_EQ(PathOf(0), "/media/music");
    EXPECT_EQ(PathOf(1), "/media/music/jazz");
    EXPECT_EQ(PathOf(3), "/media/music/rock/live");
    EXPECT_EQ(PathOf(4), "/media/music/rock/live/1977");
}

TEST(search_tables_test, a_root_that_ends_in_the_separator_keeps_it) {
    SetFolders({{-1, "/"}, {0, "home"}, {1, "x"}});
    EXPECT_EQ(PathOf(0), "/");
    EXPECT_EQ(PathOf(1), "//home");
    EXPECT_EQ(PathOf(2), "//home/x");
    SetFolders({{-1, "/srv/"}, {0, "a"}});
    EXPECT_EQ(PathOf(1), "/srv//a");
}

TEST(search_tables_test, paths_of_any_length_and_depth) {
    std::string name(255, 'd');
    g_folderTable.Clear();
    g_namePool.Reset();
    g_folderTable.Append(TableEntry{-1, g_namePool.AddName("/r")});
    std::string expected = "/r";
    // Each entry is the child of the one before. A level adds a separator and 255 bytes, so the
    // deepest path has 2 + 5,000 × 256 = 1,280,002 bytes.
    for (std::int32_t i = 0; i < 5000; ++i) {
        g_folderTable.Append(TableEntry{i, g_namePool.AddName(name.c_str())});
        expected += "/" + name;
    }
    EXPECT_EQ(PathOf(5000), expected);
}

TEST(search_tables_test, tables_start_reserved_and_clearing_keeps_their_storage) {
    // Nothing in this test program has grown them yet.
    EXPECT_GE(Capacity(g_folderTable), 10000u);
    EXPECT_GE(Capacity(g_fileTable), 100000u);

    g_fileTable.Clear();
    // The bound is inclusive: 100,001 entries, one more than the least reserve.
    for (std::int32_t i = 0; i <= 100000; ++i)
        g_fileTable.Append(TableEntry{i, "f"});
    std::size_t nGrown = Capacity(g_fileTable);
    EXPECT_GT(nGrown, 100000u);
    EXPECT_EQ(g_fileTable.GetAt(100000).nParent, 100000);
    g_fileTable.Clear();
    EXPECT_EQ(g_fileTable.GetSize(), 0u);
    EXPECT_EQ(Capacity(g_fileTable), nGrown);
    for (std::int32_t i = 0; i <= 100000; ++i)
        g_fileTable.Append(TableEntry{i, "f"});
    EXPECT_EQ(Capacity(g_fileTable), nGrown) << "the next search appends without growing";
    g_fileTable.Clear();
}

TEST(search_tables_test, entries_keep_their_values_through_every_doubling) {
    g_fileTable.Clear();
    std::size_t nCapacity = Capacity(g_fileTable);
    std::size_t nDoublings = 0;
    const std::int32_t nEntries = 1700000;
    for (std::int32_t i = 0; i < nEntries; ++i) {
        // The pointers are made-up numbers, distinct and not null, and are compared but not
        // followed. An entry lost or moved in a copy shows by both its fields.
        g_fileTable.Append(TableEntry{i, reinterpret_cast<const char*>(std::uintptr_t{1} + i)});
        if (Capacity(g_fileTable) != nCapacity) {
            EXPECT_EQ(Capacity(g_fileTable), 2 * nCapacity) << "at entry " << i;
            nCapacity = Capacity(g_fileTable);
            ++nDoublings;
        }
    }
    // A start of 100,000 needs five doublings to hold 1,700,000 entries; a start of 200,000, as an
    // earlier test may leave it, needs four.
    EXPECT_GE(nDoublings, 4u);
    ASSERT_EQ(g_fileTable.GetSize(), static_cast<std::size_t>(nEntries));
    std::int32_t nWrong = 0;
    for (std::int32_t i = 0; i < nEntries; ++i) {
        const TableEntry& entry = g_fileTable.GetAt(static_cast<std::size_t>(i));
        if (entry.nParent != i ||
            entry.pszName != reinterpret_cast<const char*>(std::uintptr_t{1} + i))
            ++nWrong;
    }
    EXPECT_EQ(nWrong, 0);
    // No later test may meet the made-up pointers.
    g_fileTable.Clear();
}

} // namespace
