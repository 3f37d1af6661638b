// Leaving a no-repeat history's files out of the tables of one walk, as every
// no-repeat draw does (engine/DrawnEntries.*): one pass over the tables of a
// tree the size of the deep benchmark tree (680,000 files in 50,000 folders),
// every file's hash asked of a table of the history's hashes, 10,000 or
// 100,000 of them. The table is open addressing behind a filter of one bit per
// hash, asked of the files' hashes kept with the tables; against it, the same
// pass asking a std::unordered_set of the hashes.

#include "engine/DrawnEntries.h"
#include "engine/HashSet.h"
#include "engine/PathHash.h"
#include "engine/SearchTables.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::size_t kFolders = 50000;
// Most folders hold a few files; every 20th holds many.
constexpr std::size_t kFewFiles = 8;
constexpr std::size_t kManyFiles = 120;

// The tables of the benchmarks, filled once, as a breadth-first walk leaves
// them: parents before their folders, each folder's files one after another.
SearchTables& Tables() {
    static SearchTables s_tables;
    static const bool s_bFilled = [] {
        SearchTables& tables = s_tables;
        tables.folderTable.Append(TableEntry{-1, 0, tables.namePool.AddName("/srv/music")});
        for (std::size_t i = 1; i < kFolders; ++i) {
            const std::string name = "album " + std::to_string(100000 + i);
            tables.folderTable.Append(TableEntry{static_cast<std::int32_t>((i - 1) / 16), 0,
                                                 tables.namePool.AddName(name.c_str())});
        }
        for (std::size_t i = 0; i < kFolders; ++i) {
            const std::size_t nCount = i % 20 == 0 ? kManyFiles : kFewFiles;
            for (std::size_t k = 0; k < nCount; ++k) {
                const std::string name = std::to_string(k) + " nocturne in blue.mp3";
                tables.fileTable.Append(TableEntry{static_cast<std::int32_t>(i), 0,
                                                   tables.namePool.AddName(name.c_str())});
            }
        }
        return true;
    }();
    (void)s_bFilled;
    return s_tables;
}

// The hashes of nDrawn different files in a random order, and one in a
// hundred of files removed since they were drawn.
std::vector<std::uint64_t> History(std::size_t nDrawn) {
    std::vector<std::size_t> order(Tables().fileTable.GetSize());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::mt19937_64 random(nDrawn);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<std::uint64_t> hashes(nDrawn);
    for (std::size_t i = 0; i < nDrawn; ++i)
        hashes[i] = i % 100 == 0 ? HashOfBytes("gone " + std::to_string(i))
                                 : CDrawnEntries(Tables()).HashOf(order[i]);
    return hashes;
}

// The same pass with the hashes in a std::unordered_set.
void MarkWithStandardSet(CDrawnEntries& entries, const std::vector<std::uint64_t>& hashes) {
    const std::unordered_set<std::uint64_t> drawn(hashes.begin(), hashes.end());
    const SearchTables& tables = Tables();
    std::vector<std::uint64_t> folders(tables.folderTable.GetSize());
    for (std::size_t i = 1; i < folders.size(); ++i) {
        const TableEntry& folder = tables.folderTable.GetAt(i);
        folders[i] = HashBelow(folders[static_cast<std::size_t>(folder.nParent)], folder.pszName);
    }
    for (std::size_t k = 0; k < tables.fileTable.GetSize(); ++k) {
        const TableEntry& file = tables.fileTable.GetAt(k);
        if (drawn.contains(
                HashBelow(folders[static_cast<std::size_t>(file.nParent)], file.pszName)))
            entries.Mark(k);
    }
}

void BM_MarkHashes_OpenAddressing(benchmark::State& state) {
    const std::vector<std::uint64_t> hashes = History(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        CDrawnEntries entries(Tables());
        entries.MarkHashes(CHashSet(hashes));
        benchmark::DoNotOptimize(entries.GetRemaining());
    }
}

void BM_MarkHashes_UnorderedSet(benchmark::State& state) {
    const std::vector<std::uint64_t> hashes = History(static_cast<std::size_t>(state.range(0)));
    CDrawnEntries ours(Tables()), standard(Tables());
    ours.MarkHashes(CHashSet(hashes));
    MarkWithStandardSet(standard, hashes);
    if (ours.GetRemaining() != standard.GetRemaining())
        state.SkipWithError("the standard set left out other files");
    for (auto _ : state) {
        CDrawnEntries entries(Tables());
        MarkWithStandardSet(entries, hashes);
        benchmark::DoNotOptimize(entries.GetRemaining());
    }
}

} // namespace

BENCHMARK(BM_MarkHashes_OpenAddressing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkHashes_UnorderedSet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
