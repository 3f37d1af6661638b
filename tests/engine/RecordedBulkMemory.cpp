/*
 * Allocations take zeroed heap memory and append a record to one shared list. Growing and freeing
 * find the live record by start address and update it in place, so records are never removed. A
 * mismatched size fails the test; an unknown address aborts.
 */
#include "RecordedBulkMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Made on first use: the tables allocate before main runs.
std::vector<BulkRun>& Runs() {
    static std::vector<BulkRun> runs;
    return runs;
}

BulkRun& RunAt(const void* p) {
    // Freed records are skipped because the heap may hand out the same address again.
    auto it = std::find_if(Runs().begin(), Runs().end(),
                           [p](const BulkRun& run) { return run.pStart == p && !run.bFreed; });
    if (it == Runs().end())
        std::abort();
    return *it;
}

char* NewRun(std::size_t nBytes) {
    std::size_t nRun = BulkRunSize(nBytes);
    char* p = static_cast<char*>(std::aligned_alloc(BULK_RUN_SIZE, nRun));
    if (!p)
        std::abort();
    std::memset(p, 0, nRun);
    return p;
}

} // namespace

const std::vector<BulkRun>& BulkRuns() {
    return Runs();
}

const BulkRun& BulkRunAt(const void* p) {
    return RunAt(p);
}

std::size_t BulkRunSize(std::size_t nBytes) {
    // Zero bytes still take one run; the mask needs BULK_RUN_SIZE to be a power of two.
    return (std::max<std::size_t>(nBytes, 1) + BULK_RUN_SIZE - 1) & ~(BULK_RUN_SIZE - 1);
}

void* AllocateBulk(std::size_t nBytes) {
    Runs().push_back(BulkRun{NewRun(nBytes), nBytes, false});
    return Runs().back().pStart;
}

void* GrowBulk(void* p, std::size_t nOldBytes, std::size_t nNewBytes) {
    BulkRun& run = RunAt(p);
    EXPECT_EQ(run.nBytes, nOldBytes) << "grown from another size than it has";
    char* pNew = NewRun(nNewBytes);
    // Copies the whole old run, so the new size must not round to less.
    std::memcpy(pNew, p, BulkRunSize(nOldBytes));
    std::free(p);
    run.pStart = pNew;
    run.nBytes = nNewBytes;
    return pNew;
}

void FreeBulk(void* p, std::size_t nBytes) {
    BulkRun& run = RunAt(p);
    // Compared after rounding, so sizes that fill the same number of runs match.
    EXPECT_EQ(BulkRunSize(run.nBytes), BulkRunSize(nBytes)) << "freed with another size";
    run.bFreed = true;
    std::free(p);
}
