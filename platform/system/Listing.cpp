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

thread_local CListingScope* t_pScope = nullptr;

// One open listing. The entries come straight from getdents64 in blocks, not
// through opendir: opendir reads the folder's status on its own, and a walk
// that records each folder (CListingScope) would read it a second time, one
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
    // The scope's read-ahead, which hears of the folders this listing yields,
    // as the folder nQueued of the walk; null when nobody listens.
    CReadAhead* pRecorder;
    std::int64_t nQueued;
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
    pListing->pRecorder = nullptr;
    pListing->nQueued = CReadAhead::NO_FOLDER;
    return pListing;
}

void GiveBackListing(CFolderListing* pListing) {
    if (t_pSpareListing)
        delete pListing;
    else
        t_pSpareListing.reset(pListing);
}

// The next entry, reading the next block when this one is used up; null at the
// end of the listing and when reading fails.
const dirent64* NextEntry(CFolderListing* pListing) {
    if (pListing->nNext >= pListing->pBlock->nUsed) {
        if (pListing->pBlock->pNext) {
            pListing->pBlock = pListing->pBlock->pNext;
            pListing->nNext = 0;
        } else if (!ReadBlock(pListing)) {
            return nullptr;
        }
    }
    const dirent64* pEntry =
        reinterpret_cast<const dirent64*>(pListing->pBlock->data + pListing->nNext);
    pListing->nNext += pEntry->d_reclen;
    return pEntry;
}

[[gnu::noinline]] void RecordFolder(const CFolderListing* pListing, const char* pszName) {
    if (!IsDotOrDotDot(pszName))
        pListing->pRecorder->Record(pListing->nQueued, pszName, std::strlen(pszName));
}

void FillEntry(const CFolderListing* pListing, const dirent64* pEntry,
               WIN32_FIND_DATAA* pFindData) {
    bool bFolder = IsFolderEntry(pListing->nFolder, *pEntry);
    if (bFolder && pListing->pRecorder)
        RecordFolder(pListing, pEntry->d_name);
    pFindData->dwFileAttributes = bFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    pFindData->cFileName = pEntry->d_name;
}

} // namespace

int OpenFolder(const char* pszFolder) {
    return OpenAnyLength(pszFolder, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
}

// Only here is an entry's status read: links (followed, so that a link to a
// folder is a folder) and file systems that give no kind.
[[gnu::noinline]] bool IsFolderByStatus(int nFolder, const char* pszName) {
    struct stat status {};
    return IsDotOrDotDot(pszName) ||
           (fstatat(nFolder, pszName, &status, 0) == 0 && S_ISDIR(status.st_mode));
}

unsigned DefaultListingThreads() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    int nCpus = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return static_cast<unsigned>(std::clamp(nCpus, 1, 8));
}

HANDLE FindFirstFileA(const char* pszPattern, WIN32_FIND_DATAA* pFindData) {
    std::size_t nLength = std::strlen(pszPattern);
    if (nLength < 2 || pszPattern[nLength - 1] != '*' || pszPattern[nLength - 2] != '/')
        return INVALID_HANDLE_VALUE;
    CListingScope* pScope = t_pScope;
    CReadAhead* pReadAhead = pScope ? pScope->m_pReadAhead.get() : nullptr;
    std::int64_t nQueued = CReadAhead::NO_FOLDER;
    CFolderListing* pListing = nullptr;
    if (pScope && pScope->m_nThreads > 1 && !pReadAhead) {
        // The walk's first folder: what it yields is what the walk queues.
        pScope->m_pReadAhead = std::make_unique<CReadAhead>(
            pScope->m_nThreads - 1, pszPattern, nLength - 2, CListingScope::READ_AHEAD_FOLDERS,
            CListingScope::READ_AHEAD_BLOCKS);
        pReadAhead = pScope->m_pReadAhead.get();
        nQueued = 0;
    } else if (pReadAhead) {
        // A second folder: the walk goes below its first, so helpers pay now.
        pReadAhead->Start();
        ReadAheadListing ahead;
        nQueued = pReadAhead->Take(pszPattern, nLength - 2, ahead);
        if (ahead.pBlocks) {
            // Whether it is listed is decided now, in the walk's order.
            if (!pScope->Admit(ahead.nDevice, ahead.nInode)) {
                pReadAhead->Discard(ahead);
                return INVALID_HANDLE_VALUE;
            }
            pListing = TakeListing(ahead.nFolder);
            pListing->bEnd = ahead.nFolder < 0;
            pListing->pBlock = ahead.pBlocks;
            pListing->pReadAhead = ahead.pBlocks;
        }
    }
    if (!pListing) {
        // The walk lists the folder itself. The folder keeps the separator:
        // "/*" lists "/", and "a//*" lists "a//".
        thread_local std::string t_strFolder;
        t_strFolder.assign(pszPattern, nLength - 1);
        int nFolder = OpenFolder(t_strFolder.c_str());
        if (nFolder < 0)
            return INVALID_HANDLE_VALUE;
        if (pScope) {
            struct stat status {};
            if (sys::fstat(nFolder, &status) != 0 ||
                !pScope->Admit(static_cast<std::uint64_t>(status.st_dev),
                               static_cast<std::uint64_t>(status.st_ino))) {
                sys::close(nFolder);
                return INVALID_HANDLE_VALUE;
            }
        }
        pListing = TakeListing(nFolder);
    }
    if (nQueued != CReadAhead::NO_FOLDER) {
        pListing->pRecorder = pReadAhead;
        pListing->nQueued = nQueued;
    }
    const dirent64* pEntry = NextEntry(pListing);
    if (!pEntry) {
        FindClose(pListing);
        return INVALID_HANDLE_VALUE;
    }
    FillEntry(pListing, pEntry, pFindData);
    return pListing;
}

BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* pFindData) {
    CFolderListing* pListing = static_cast<CFolderListing*>(hFindFile);
    const dirent64* pEntry = NextEntry(pListing);
    if (!pEntry)
        return FALSE;
    FillEntry(pListing, pEntry, pFindData);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    CFolderListing* pListing = static_cast<CFolderListing*>(hFindFile);
    // Never retried: the descriptor is gone whatever close reports.
    BOOL bClosed = pListing->nFolder < 0 || sys::close(pListing->nFolder) == 0;
    if (pListing->pRecorder)
        pListing->pRecorder->EndListing(pListing->pReadAhead);
    GiveBackListing(pListing);
    return bClosed;
}

CListingScope::CListingScope(unsigned nThreads, bool bOneDevice)
    : m_pOuter(t_pScope), m_bOneDevice(bOneDevice), m_bDeviceKnown(false), m_nDevice(0),
      m_nThreads(nThreads ? nThreads : DefaultListingThreads()) {
    t_pScope = this;
}

bool CListingScope::Admit(std::uint64_t nDevice, std::uint64_t nInode) {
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

CListingScope::~CListingScope() {
    m_pReadAhead.reset();
    t_pScope = m_pOuter;
}
