#pragma once
// Folder listings: the entries of one folder, one at a time, in the order the
// file system keeps them, "." and ".." included.
// - An entry is a folder (FILE_ATTRIBUTE_DIRECTORY) when it is one, or when it
//   is a symbolic link to one; every other entry, a dangling link included, is
//   a file (FILE_ATTRIBUTE_NORMAL). The kind comes from the listing itself; the
//   entry's status is read only where the listing leaves it open (links, and
//   file systems that do not tell).
// - Inside a CListingScope a folder is listed at most once: a folder that the
//   scope has listed already, under any path, cannot be listed again. That is
//   what ends a walk through a link that points back up the tree.

#include "platform/system/FileAttributes.h"
#include "platform/system/FolderRecord.h"
#include "platform/system/KernelHandle.h"
#include "platform/system/WinTypes.h"

#include <cstdint>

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

// A record of the folders listed during one walk. The walk creates one on its own
// thread before it lists anything; until it is destroyed, every FindFirstFileA on
// that thread checks it and adds the folder it opens (by device and inode). Scopes
// nest; the innermost one counts. A scope made with bOneDevice also refuses, in
// the same way, every folder on another device than the first one it lists.
class CListingScope {
  public:
    explicit CListingScope(bool bOneDevice = false);
    ~CListingScope();
    CListingScope(const CListingScope&) = delete;
    CListingScope& operator=(const CListingScope&) = delete;

  private:
    friend HANDLE FindFirstFileA(const char*, WIN32_FIND_DATAA*);
    // Records the folder's device when it is the first; false when bOneDevice
    // holds and the device is another one.
    bool IsOnScopeDevice(std::uint64_t nDevice);

    CListingScope* m_pOuter;
    CFolderRecord m_listed;
    bool m_bOneDevice;
    bool m_bDeviceKnown;
    std::uint64_t m_nDevice;
};

// For tests: while one of these lives, it hears of every listing that is opened
// and closed, on any thread, before the opening and after the closing, so that a
// test can act at an exact point of a walk. One at a time.
class CListingObserver {
  public:
    CListingObserver();
    virtual ~CListingObserver();
    CListingObserver(const CListingObserver&) = delete;
    CListingObserver& operator=(const CListingObserver&) = delete;

    virtual void OnFindFirstFile(const char* pszPattern) = 0;
    virtual void OnFindClose() = 0;
};
