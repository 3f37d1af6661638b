#include "platform/system/listing/FolderRecord.h"

std::size_t CFolderRecord::FolderIdHash::operator()(const FolderId& id) const {
    // Inodes of one device are mostly close together: the multiplication spreads them.
    return static_cast<std::size_t>((id.nInode * 0x9E3779B97F4A7C15ull) ^ id.nDevice);
}

bool CFolderRecord::Add(std::uint64_t nDevice, std::uint64_t nInode) {
    return m_ids.insert(FolderId{nDevice, nInode}).second;
}
