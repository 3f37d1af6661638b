#pragma once
// Folder listings: the entries of one folder, one at a time, in the order the
// file system keeps them, "." and ".." included.
// - An entry is a folder (FILE_ATTRIBUTE_DIRECTORY) when it is one, or when it
//   is a symbolic link to one; every other entry, a dangling link included, is
//   a file (FILE_ATTRIBUTE_NORMAL). The kind comes from the listing itself; the
//   entry's status is read only where the listing leaves it open (links, and
//   file systems that do not tell).
// - A folder's path may be of any length (LongPath.h).
// - Inside a CListingScope a folder is listed at most once: a folder that the
//   scope has listed already, under any path, cannot be listed again. That is
//   what ends a walk through a link that points back up the tree.
// The listing calls have C linkage, as the system's own do, so that a test
// program can put its own in front of them at link time.

#include "platform/system/FileAttributes.h"
#include "platform/system/FolderRecord.h"
#include "platform/system/KernelHandle.h"
#include "platform/system/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" {

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    // The entry's name, zero-terminated, of any length, its bytes exactly as the
    // file system holds them. Valid until the next FindNextFileA or FindClose on
    // the same listing.
    const char* cFileName;
};

// Opens the listing of the folder that pszPattern names, given as the folder's
// path followed by "/*" ("/*" alone lists the root folder), and yields its first
// entry. INVALID_HANDLE_VALUE when the folder cannot be listed: it does not
// exist, is no folder, may not be read, has no entries, or the current scope has
// listed it already; or when the pattern has another shape.
HANDLE FindFirstFileA(const char* pszPattern, WIN32_FIND_DATAA* pFindData);

// Yields the next entry: TRUE, or FALSE at the end of the listing and when
// reading it fails.
BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* pFindData);

// Ends a listing opened by FindFirstFileA.
BOOL FindClose(HANDLE hFindFile);
}

class CReadAhead;

// The threads that a walk lists folders on by default, its own included: as
// many as the process may run at once, at most 8 (where more stopped paying).
unsigned DefaultListingThreads();

// A record of the folders listed during one walk. The walk creates one on its own
// thread before it lists anything; until it is destroyed, every FindFirstFileA on
// that thread checks it and adds the folder it opens (by device and inode). Scopes
// nest; the innermost one counts. A scope made with bOneDevice also refuses, in
// the same way, every folder on another device than the first one it lists.
//
// With nThreads above 1 the scope also reads ahead: from the second folder the
// walk opens on, up to nThreads - 1 helper threads list the folders that the
// walk's own listings have shown it, in the order they were shown (the order in
// which a breadth-first walk queues them), at most READ_AHEAD_FOLDERS folders
// and READ_AHEAD_BLOCKS blocks of entries ahead of the walk; the walk never
// waits for a helper: while one still reads the folder the walk needs, the
// walk reads folders further on, then lists that folder itself. FindFirstFileA
// then hands over a listing already read when its pattern names the next of
// those folders, and lists any other folder itself, so that every call yields
// what it would yield on one thread; which of two paths to one folder is
// listed is still decided in the walk's order. A helper that cannot start
// leaves its share to the others, or to the walk's own thread. The helpers
// end, and everything they hold is freed, before the destructor returns. 0
// stands for DefaultListingThreads().
class CListingScope {
  public:
    static constexpr std::size_t READ_AHEAD_FOLDERS = 64;
    static constexpr std::size_t READ_AHEAD_BLOCKS = 128;

    explicit CListingScope(unsigned nThreads = 1, bool bOneDevice = false);
    ~CListingScope();
    CListingScope(const CListingScope&) = delete;
    CListingScope& operator=(const CListingScope&) = delete;

  private:
    friend HANDLE FindFirstFileA(const char*, WIN32_FIND_DATAA*);
    friend BOOL FindNextFileA(HANDLE, WIN32_FIND_DATAA*);
    friend BOOL FindClose(HANDLE);
    // Whether the folder may be listed, recording it (and its device, when it
    // is the first): false when the scope has listed it already, or when
    // bOneDevice holds and the folder is on another device.
    bool Admit(std::uint64_t nDevice, std::uint64_t nInode);

    CListingScope* m_pOuter;
    CFolderRecord m_listed;
    bool m_bOneDevice;
    bool m_bDeviceKnown;
    std::uint64_t m_nDevice;
    unsigned m_nThreads;
    // Made when the walk opens its first folder, with nThreads above 1.
    std::unique_ptr<CReadAhead> m_pReadAhead;
};
