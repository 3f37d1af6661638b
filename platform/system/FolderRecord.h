#pragma once
// The folders a walk has listed, each by its device and inode, so that a folder
// reached again (through a link, under another path) is known.

#include <cstddef>
#include <cstdint>
#include <vector>

class CFolderRecord {
  public:
    // Records the folder; false when it was recorded already.
    bool Add(std::uint64_t nDevice, std::uint64_t nInode);

  private:
    // A table of open addressing: a walk records tens of thousands of folders,
    // and a node allocated for each would cost more than the record itself. Its
    // size is a power of two, at most half of it used.
    struct FolderId {
        std::uint64_t nDevice;
        std::uint64_t nInode;
        bool bUsed;
    };
    std::vector<FolderId> m_ids;
    std::size_t m_nUsed = 0;
};
