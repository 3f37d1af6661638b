#include "platform/system/memory/BulkMemory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>

namespace {

[[noreturn]] void OutOfMemory() {
    std::fputs("out of memory\n", stderr);
    std::abort();
}

// Maps a run aligned to BULK_RUN_SIZE: a run's worth more is mapped and the
// unaligned head and tail go back, since the kernel aligns large mappings only
// in some versions.
void* MapAligned(std::size_t nRun, BulkPages pages) {
    std::size_t nMapped = nRun + BULK_RUN_SIZE;
    void* p = mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        OutOfMemory();
    std::uintptr_t nStart = reinterpret_cast<std::uintptr_t>(p);
    std::uintptr_t nAligned = (nStart + BULK_RUN_SIZE - 1) & ~(BULK_RUN_SIZE - 1);
    if (nAligned > nStart)
        munmap(p, nAligned - nStart);
    std::size_t nTail = nMapped - (nAligned - nStart) - nRun;
    if (nTail)
        munmap(reinterpret_cast<void*>(nAligned + nRun), nTail);
    void* pRun = reinterpret_cast<void*>(nAligned);
    // Advice only: where huge pages are off, the run works with small ones.
    if (pages == BulkPages::Huge)
        madvise(pRun, nRun, MADV_HUGEPAGE);
    return pRun;
}

} // namespace

std::size_t BulkRunSize(std::size_t nBytes) {
    if (nBytes == 0)
        nBytes = 1;
    return (nBytes + BULK_RUN_SIZE - 1) & ~(BULK_RUN_SIZE - 1);
}

void* AllocateBulk(std::size_t nBytes, BulkPages pages) {
    return MapAligned(BulkRunSize(nBytes), pages);
}

void* GrowBulk(void* p, std::size_t nOldBytes, std::size_t nNewBytes) {
    std::size_t nOldRun = BulkRunSize(nOldBytes);
    std::size_t nNewRun = BulkRunSize(nNewBytes);
    if (nNewRun <= nOldRun)
        return p;
    // A new aligned run, then the old one's pages moved onto its front: the
    // kernel moves page tables, huge pages whole, instead of copying bytes.
    void* pNew = MapAligned(nNewRun, BulkPages::Huge);
    if (mremap(p, nOldRun, nOldRun, MREMAP_MAYMOVE | MREMAP_FIXED, pNew) == MAP_FAILED)
        OutOfMemory();
    return pNew;
}

void FreeBulk(void* p, std::size_t nBytes) {
    munmap(p, BulkRunSize(nBytes));
}
