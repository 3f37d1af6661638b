#pragma once
// What the listing and its read-ahead share (inside the listing layer only):
// the one way a folder is opened for its listing, the blocks that its entries
// are read into, straight from getdents64, and how an entry's kind is told.

#include <cstddef>
#include <dirent.h>

struct CListingBlock {
    static constexpr std::size_t SIZE = 32768;
    // The next block of the same listing, read ahead.
    CListingBlock* pNext = nullptr;
    // The bytes of whole entries held, from the start of data.
    std::size_t nUsed = 0;
    alignas(dirent64) char data[SIZE];
};

// Opens the folder pszFolder (of any length) to list it: a descriptor, or -1.
int OpenFolder(const char* pszFolder);

// Whether the entry pszName of the open folder nFolder is a folder, by its
// status, links followed.
bool IsFolderByStatus(int nFolder, const char* pszName);

// Whether an entry of the open folder nFolder is a folder: by the kind the
// listing gives, and by its status only for links and for file systems that
// give no kind.
inline bool IsFolderEntry(int nFolder, const dirent64& entry) {
    if (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN)
        return IsFolderByStatus(nFolder, entry.d_name);
    return entry.d_type == DT_DIR;
}
