/*
 * Remembers device and inode pairs in a hash table with linear probing, doubled before it passes
 * half full.
 */
#include "platform/system/FolderRecord.h"

bool CFolderRecord::Add(std::uint64_t nDevice, std::uint64_t nInode) {
    // The 513th folder turns 1024 slots into 2048, as 2 * 513 > 1024.
    if (2 * (m_nUsed + 1) > m_ids.size()) {
        std::vector<FolderId> old(m_ids.empty() ? 1024 : 2 * m_ids.size());
        old.swap(m_ids);
        m_nUsed = 0;
        for (const FolderId& id : old)
            if (id.bUsed)
                Add(id.nDevice, id.nInode);
    }
    std::size_t nMask = m_ids.size() - 1;
    std::size_t i =
        static_cast<std::size_t>((nInode * 0x9E3779B97F4A7C15ull ^ nDevice) >> 20) & nMask;
    // Ends because at least half the slots are free.
    for (;; i = (i + 1) & nMask) {
        FolderId& id = m_ids[i];
        if (!id.bUsed) {
            id = FolderId{nDevice, nInode, true};
            ++m_nUsed;
            return true;
        }
        if (id.nDevice == nDevice && id.nInode == nInode)
            return false;
    }
}
