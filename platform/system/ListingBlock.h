#pragma once
// What the listing and its read-ahead share (inside the listing layer only):
// the one way a folder is opened for its listing, the blocks that its entries
// are read into, straight from getdents64, and the one place an entry's kind
// is read from its status.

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
// status, links followed: for links and for file systems that give no kind.
bool IsFolderByStatus(int nFolder, const char* pszName);
