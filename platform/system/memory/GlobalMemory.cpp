/*
 * Keeps each block as one calloc allocation, a header followed by its bytes, and hands out the
 * header's address as the handle. A set of live headers, guarded by one mutex, decides whether a
 * handle is valid, so each handle is looked up there before its header is read.
 */
#include "platform/system/memory/GlobalMemory.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace {

struct MemoryBlock {
    std::size_t cbSize;
    unsigned nLocks;
    // The block's bytes follow the header.
};

std::mutex g_blockLock;
std::unordered_set<MemoryBlock*>& LiveBlocks() {
    static std::unordered_set<MemoryBlock*> blocks;
    return blocks;
}

// Only for callers that hold g_blockLock.
MemoryBlock* FindBlock(HGLOBAL hMem) {
    auto* block = reinterpret_cast<MemoryBlock*>(hMem);
    // Only the pointer's value is compared, so a stale handle is never dereferenced.
    return LiveBlocks().count(block) ? block : nullptr;
}

unsigned char* BytesOf(MemoryBlock* block) {
    return reinterpret_cast<unsigned char*>(block + 1);
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t dwBytes) {
    // Keeps the sum below from wrapping round to a small allocation.
    if (dwBytes > SIZE_MAX - sizeof(MemoryBlock))
        return nullptr;
    auto* block = static_cast<MemoryBlock*>(std::calloc(1, sizeof(MemoryBlock) + dwBytes));
    if (!block)
        return nullptr;
    block->cbSize = dwBytes;
    std::lock_guard lock(g_blockLock);
    LiveBlocks().insert(block);
    return reinterpret_cast<HGLOBAL>(block);
}

void* GlobalLock(HGLOBAL hMem) {
    std::lock_guard lock(g_blockLock);
    MemoryBlock* block = FindBlock(hMem);
    if (!block)
        return nullptr;
    ++block->nLocks;
    return BytesOf(block);
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    std::lock_guard lock(g_blockLock);
    MemoryBlock* block = FindBlock(hMem);
    if (!block || block->nLocks == 0)
        return FALSE;
    --block->nLocks;
    // After two locks, the first unlock leaves 1 and gives TRUE, the second leaves 0 and gives
    // FALSE.
    return block->nLocks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    std::lock_guard lock(g_blockLock);
    MemoryBlock* block = FindBlock(hMem);
    if (!block)
        return hMem;
    LiveBlocks().erase(block);
    std::free(block);
    return nullptr;
}

std::size_t GlobalSize(HGLOBAL hMem) {
    std::lock_guard lock(g_blockLock);
    MemoryBlock* block = FindBlock(hMem);
    return block ? block->cbSize : 0;
}
