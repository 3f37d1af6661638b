#include "platform/system/memory/BulkMemory.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>

namespace {

[[noreturn]] void OutOfMemory() {
    std::fputs("out of memory\n", stderr);
    std::abort();
}

} // namespace

std::size_t BulkRunSize(std::size_t nBytes) {
    if (nBytes == 0)
        nBytes = 1;
    return (nBytes + BULK_RUN_SIZE - 1) & ~(BULK_RUN_SIZE - 1);
}

void* AllocateBulk(std::size_t nBytes) {
    void* p = mmap(nullptr, BulkRunSize(nBytes), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        OutOfMemory();
    return p;
}

void* GrowBulk(void* p, std::size_t nOldBytes, std::size_t nNewBytes) {
    std::size_t nOldRun = BulkRunSize(nOldBytes);
    std::size_t nNewRun = BulkRunSize(nNewBytes);
    if (nNewRun <= nOldRun)
        return p;
    // In place where the addresses after it are free, else elsewhere: the
    // kernel moves page tables instead of copying bytes.
    void* pNew = mremap(p, nOldRun, nNewRun, MREMAP_MAYMOVE);
    if (pNew == MAP_FAILED)
        OutOfMemory();
    return pNew;
}

void FreeBulk(void* p, std::size_t nBytes) {
    munmap(p, BulkRunSize(nBytes));
}
