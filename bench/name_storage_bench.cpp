// Names and table entries of a walk of the deep benchmark tree (505,560 matching
// files and 50,556 folders: about 556,000 names of some 30 bytes) stored in
// bulk memory, the tables grown by moving pages, against plain blocks from new
// and a std::vector. Each iteration starts empty, as a run of
// velbrina-draw does, so that the page faults of first use count.

#include "engine/NamePool.h"
#include "engine/SearchTables.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kNames = 556116;

// glibc raises its mmap threshold after the first large block is freed, and
// then serves the next iteration's blocks from memory already touched, which a
// single run never finds. A fixed threshold gives every iteration fresh pages.
const bool g_bFreshPages = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kNames; ++i)
        names.push_back("07 nocturne in blue " + std::to_string(100000 + i) + ".mp3");
    return names;
}

// The pool as it would be without bulk memory: blocks of the same size from
// new, filled the same way.
class CPlainBlockPool {
  public:
    const char* AddName(const char* pszName, std::size_t nLength) {
        std::size_t n = nLength + 1;
        if (m_blocks.empty() || n > CNamePool::BLOCK_SIZE - 1 - m_nUsed) {
            m_blocks.emplace_back(new char[CNamePool::BLOCK_SIZE]);
            m_nUsed = 0;
        }
        char* pCopy = m_blocks.back().get() + m_nUsed;
        std::memcpy(pCopy, pszName, n);
        m_nUsed += n;
        return pCopy;
    }

  private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_nUsed = 0;
};

void BM_NamePool_Bulk(benchmark::State& state) {
    const std::vector<std::string> names = Names();
    for (auto _ : state) {
        CNamePool pool;
        for (const std::string& name : names)
            benchmark::DoNotOptimize(pool.AddName(name.c_str(), name.size()));
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}

void BM_NamePool_PlainBlocks(benchmark::State& state) {
    const std::vector<std::string> names = Names();
    for (auto _ : state) {
        CPlainBlockPool pool;
        for (const std::string& name : names)
            benchmark::DoNotOptimize(pool.AddName(name.c_str(), name.size()));
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}

// The file table's start: room for 100,000 entries, then doubling up to the
// deep tree's 505,560 files, and to ten times that.
void BM_EntryTable_BulkMremap(benchmark::State& state) {
    const std::size_t nEntries = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        CEntryTable table(100000);
        for (std::size_t i = 0; i < nEntries; ++i)
            table.Append(TableEntry{static_cast<std::int32_t>(i), 0, nullptr});
        benchmark::DoNotOptimize(table.GetAt(nEntries - 1));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(nEntries));
}

void BM_EntryTable_Vector(benchmark::State& state) {
    const std::size_t nEntries = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        std::vector<TableEntry> table;
        table.reserve(100000);
        for (std::size_t i = 0; i < nEntries; ++i)
            table.push_back(TableEntry{static_cast<std::int32_t>(i), 0, nullptr});
        benchmark::DoNotOptimize(table.back());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(nEntries));
}

} // namespace

BENCHMARK(BM_NamePool_Bulk);
BENCHMARK(BM_NamePool_PlainBlocks);
BENCHMARK(BM_EntryTable_BulkMremap)->Arg(505560)->Arg(5055600);
BENCHMARK(BM_EntryTable_Vector)->Arg(505560)->Arg(5055600);
