#include "platform/system/Listing.h"

#include "platform/system/DotNames.h"
#include "platform/system/ListingBlock.h"
#include "platform/system/LongPath.h"
#include "platform/system/ReadAhead.h"
#include "platform/system/SystemCall.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// One open listing. The entries come straight from getdents64 in blocks, not
// through opendir: opendir reads the folder's status on its own, and a walk
// that records each folder (CListingQueue) would read it a second time, one
// system call more for every folder of the tree.
struct CFolderListing {
    // -1 when a helper read the folder to its end and closed it.
    int nFolder;
    // Nothing more to read from nFolder: its end was met, or reading failed.
    bool bEnd;
    // The block being yielded, and the offset of its next entry.
    CListingBlock* pBlock;
    std::size_t nNext;
    // A listing that was read ahead yields the read-ahead's blocks (and reads
    // on into the last of them); the others read into their own.
    CListingBlock* pReadAhead;
    CListingBlock own;
    // The read-ahead that pReadAhead's blocks go back to; null without them.
    CReadAhead* pOwner;
};

// Reads the listing's next block; false at the end of the listing and when
// reading fails. Out of line, as is the status read below: a folder needs them
// once or twice, while the lines around them run for every entry.
[[gnu::noinline]] bool ReadBlock(CFolderListing* pListing) {
    if (pListing->bEnd)
        return false;
    CListingBlock* pBlock = pListing->pBlock;
    ssize_t nRead = RetryOnInterrupt(
        [&] { return getdents64(pListing->nFolder, pBlock->data, CListingBlock::SIZE); });
    if (nRead <= 0) {
        pListing->bEnd = true;
        return false;
    }
    pListing->nNext = 0;
    pBlock->nUsed = static_cast<std::size_t>(nRead);
    return true;
}

// A walk opens one listing after another: the last one closed on a thread is
// kept for the next one opened there, so that a walk does not allocate and free
// a buffer for every folder.
thread_local std::unique_ptr<CFolderListing> t_pSpareListing;

CFolderListing* TakeListing(int nFolder) {
    CFolderListing* pListing = t_pSpareListing ? t_pSpareListing.release() : new CFolderListing;
    pListing->nFolder = nFolder;
    pListing->bEnd = false;
    pListing->pBlock = &pListing->own;
    pListing->own.nUsed = 0;
    pListing->own.pNext = nullptr;
    pListing->nNext = 0;
    pListing->pReadAhead = nullptr;
    pListing->pOwner = nullptr;
    return pListing;
}

void GiveBackListing(CFolderListing* pListing) {
    if (t_pSpareListing)
        delete pListing;
    else
        t_pSpareListing.reset(pListing);
}

// Yields the next folder or file, reading the next block when this one is
// used up; false at the end of the listing and when reading fails. A block
// may hold no entry at all: it is passed over like a used one.
bool NextEntry(CFolderListing* pListing, WIN32_FIND_DATAA* pFindData) {
    for (;;) {
        while (pListing->nNext >= pListing->pBlock->nUsed) {
            if (pListing->pBlock->pNext) {
                pListing->pBlock = pListing->pBlock->pNext;
                pListing->nNext = 0;
            } else if (!ReadBlock(pListing)) {
                return false;
            }
        }
        const dirent64* pEntry =
            reinterpret_cast<const dirent64*>(pListing->pBlock->data + pListing->nNext);
        pListing->nNext += pEntry->d_reclen;
        EntryKind kind = KindOfEntry(pListing->nFolder, *pEntry);
        if (kind != EntryKind::Neither) {
            pFindData->dwFileAttributes =
                kind == EntryKind::Folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
            pFindData->cFileName = pEntry->d_name;
            return true;
        }
    }
}

// Yields the listing's first entry, or closes it: the listing as a handle, or
// INVALID_HANDLE_VALUE for a folder with no entry.
HANDLE YieldFirst(CFolderListing* pListing, WIN32_FIND_DATAA* pFindData) {
    if (!NextEntry(pListing, pFindData)) {
        FindClose(pListing);
        return INVALID_HANDLE_VALUE;
    }
    return pListing;
}

} // namespace

int OpenFolder(const char* pszFolder) {
    return OpenAnyLength(pszFolder, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
}

// Only here is an entry's status read: links (followed, so that a link to a
// folder is a folder) and file systems that give no kind.
[[gnu::noinline]] EntryKind KindByStatus(int nFolder, const char* pszName) {
    if (IsDotOrDotDot(pszName))
        return EntryKind::Folder;
    struct stat status {};
    if (fstatat(nFolder, pszName, &status, 0) != 0)
        return EntryKind::Neither;
    if (S_ISDIR(status.st_mode))
        return EntryKind::Folder;
    return S_ISREG(status.st_mode) ? EntryKind::File : EntryKind::Neither;
}

unsigned DefaultListingThreads() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    int nCpus = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return static_cast<unsigned>(std::clamp(nCpus, 1, 8));
}

namespace {

// The pattern's folder, opened: a descriptor, or -1 when the pattern has
// another shape or the folder cannot be opened. The folder keeps the
// separator: "/*" lists "/", and "a//*" lists "a//".
int OpenPatternFolder(const char* pszPattern) {
    std::size_t nLength = std::strlen(pszPattern);
    if (nLength < 2 || pszPattern[nLength - 1] != '*' || pszPattern[nLength - 2] != '/')
        return -1;
    thread_local std::string t_strFolder;
    t_strFolder.assign(pszPattern, nLength - 1);
    return OpenFolder(t_strFolder.c_str());
}

} // namespace

HANDLE FindFirstFileA(const char* pszPattern, WIN32_FIND_DATAA* pFindData) {
    int nFolder = OpenPatternFolder(pszPattern);
    if (nFolder < 0)
        return INVALID_HANDLE_VALUE;
    return YieldFirst(TakeListing(nFolder), pFindData);
}

HANDLE FindFirstFileInQueue(CListingQueue* pQueue, const char* pszPattern,
                            WIN32_FIND_DATAA* pFindData) {
    const std::size_t nFolder = pQueue->m_nNext++;
    CReadAhead* pReadAhead = pQueue->m_pReadAhead.get();
    // Below the root the helpers pay: they start with the walk's second folder.
    if (pReadAhead && nFolder > 0) {
        pReadAhead->Start();
        ReadAheadListing ahead;
        if (pReadAhead->Take(nFolder, ahead)) {
            // Whether it is listed is decided now, in the walk's order.
            if (!pQueue->Admit(ahead.nDevice, ahead.nInode)) {
                pReadAhead->Discard(ahead);
                return INVALID_HANDLE_VALUE;
            }
            CFolderListing* pListing = TakeListing(ahead.nFolder);
            pListing->bEnd = ahead.nFolder < 0;
            pListing->pBlock = ahead.pBlocks;
            pListing->pReadAhead = ahead.pBlocks;
            pListing->pOwner = pReadAhead;
            return YieldFirst(pListing, pFindData);
        }
    }
    // Not read ahead: the walk lists the folder itself.
    int nOpened = OpenPatternFolder(pszPattern);
    if (nOpened < 0)
        return INVALID_HANDLE_VALUE;
    struct stat status {};
    if (sys::fstat(nOpened, &status) != 0 ||
        !pQueue->Admit(static_cast<std::uint64_t>(status.st_dev),
                       static_cast<std::uint64_t>(status.st_ino))) {
        sys::close(nOpened);
        return INVALID_HANDLE_VALUE;
    }
    return YieldFirst(TakeListing(nOpened), pFindData);
}

BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* pFindData) {
    return NextEntry(static_cast<CFolderListing*>(hFindFile), pFindData) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE hFindFile) {
    CFolderListing* pListing = static_cast<CFolderListing*>(hFindFile);
    // Never retried: the descriptor is gone whatever close reports.
    BOOL bClosed = pListing->nFolder < 0 || sys::close(pListing->nFolder) == 0;
    if (pListing->pOwner)
        pListing->pOwner->EndListing(pListing->pReadAhead);
    GiveBackListing(pListing);
    return bClosed;
}

CListingQueue::CListingQueue(std::string_view strRoot, unsigned nThreads, bool bOneDevice)
    : m_bOneDevice(bOneDevice) {
    const unsigned nMost = nThreads == 0 ? MOST_LISTING_THREADS : nThreads;
    if (nThreads == 0)
        nThreads = DefaultListingThreads();
    if (nThreads > 1) {
        const std::size_t nFolders = std::max<std::size_t>(READ_AHEAD_FOLDERS, 4 * nMost);
        const std::size_t nBlocks = std::max<std::size_t>(READ_AHEAD_BLOCKS, 8 * nMost);
        m_pReadAhead =
            std::make_unique<CReadAhead>(nThreads - 1, nMost - 1, strRoot, nFolders, nBlocks);
    }
}

CListingQueue::~CListingQueue() = default;

void CListingQueue::Queue(std::size_t nParent, const char* pszName, std::size_t nLength) {
    if (m_pReadAhead)
        m_pReadAhead->Queue(nParent, pszName, nLength);
}

bool CListingQueue::Admit(std::uint64_t nDevice, std::uint64_t nInode) {
    if (m_bOneDevice) {
        if (!m_bDeviceKnown) {
            m_bDeviceKnown = true;
            m_nDevice = nDevice;
        }
        if (nDevice != m_nDevice)
            return false;
    }
    return m_listed.Add(nDevice, nInode);
}
