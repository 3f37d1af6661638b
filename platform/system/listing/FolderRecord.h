#pragma once
// The folders a walk has listed, each by its device and inode, so that a folder
// reached again (through a link, under another path) is known.

#include <cstdint>
#include <unordered_set>

class CFolderRecord {
  public:
    // Records the folder; false when it was recorded already.
    bool Add(std::uint64_t nDevice, std::uint64_t nInode);

  private:
    struct FolderId {
        std::uint64_t nDevice;
        std::uint64_t nInode;
        bool operator==(const FolderId&) const = default;
    };
    struct FolderIdHash {
        std::size_t operator()(const FolderId& id) const;
    };
    std::unordered_set<FolderId, FolderIdHash> m_ids;
};
