#include "platform/system/listing/Listing.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/listing/DotNames.h"
#include "platform/system/listing/FolderTreeShape.h"
#include "platform/system/listing/ListingBlock.h"
#include "platform/system/listing/LongPath.h"
#include "platform/system/listing/ReadAhead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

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
    // The queue whose current listing this is.
    CListingQueue* pQueue;
};

namespace {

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
    pListing->pQueue = nullptr;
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
bool NextEntry(CFolderListing* pListing, ListingEntry* pEntry) {
    for (;;) {
        while (pListing->nNext >= pListing->pBlock->nUsed) {
            if (pListing->pBlock->pNext) {
                pListing->pBlock = pListing->pBlock->pNext;
                pListing->nNext = 0;
            } else if (!ReadBlock(pListing)) {
                return false;
            }
        }
        const dirent64* pRead =
            reinterpret_cast<const dirent64*>(pListing->pBlock->data + pListing->nNext);
        pListing->nNext += pRead->d_reclen;
        EntryKind kind = KindOfEntry(pListing->nFolder, *pRead);
        if (kind != EntryKind::Neither) {
            pEntry->pszName = pRead->d_name;
            pEntry->bFolder = kind == EntryKind::Folder;
            // Only a folder that the listing itself shows as one is known by
            // its entry; a link is known by its target.
            pEntry->nInode = pRead->d_type == DT_DIR ? pRead->d_ino : 0;
            pEntry->filtered = pRead->d_type == DT_FILE_KEPT       ? ListingEntry::Filtered::Kept
                               : pRead->d_type == DT_FILE_LEFT_OUT ? ListingEntry::Filtered::LeftOut
                                                                   : ListingEntry::Filtered::Unread;
            return true;
        }
    }
}

// Yields the listing's first entry, or closes it: the listing, or null when
// its first read fails.
CFolderListing* YieldFirst(CFolderListing* pListing, ListingEntry* pEntry) {
    if (!NextEntry(pListing, pEntry)) {
        CloseListing(pListing);
        return nullptr;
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

[[gnu::noinline]] bool StatusKeeps(int nFolder, const char* pszName, const FileFilter& filter) {
    struct stat status {};
    return fstatat(nFolder, pszName, &status, 0) == 0 && S_ISREG(status.st_mode) &&
           filter.Keeps(static_cast<std::int64_t>(status.st_mtim.tv_sec),
                        static_cast<std::uint64_t>(status.st_size));
}

bool ListedFileKept(CFolderListing* pListing, const ListingEntry& entry, const FileFilter& filter) {
    switch (entry.filtered) {
    case ListingEntry::Filtered::Kept:
        return true;
    case ListingEntry::Filtered::LeftOut:
        return false;
    case ListingEntry::Filtered::Unread:
        break;
    }
    // An entry that no helper resolved was read by the walk, into a listing
    // still open.
    return StatusKeeps(pListing->nFolder, entry.pszName, filter);
}

unsigned UsableCores() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    int nCpus = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return static_cast<unsigned>(std::max(nCpus, 1));
}

unsigned DefaultListingThreads(bool bFiltered) {
    return std::min(UsableCores(), bFiltered ? 16u : 8u);
}

namespace {

// The folder, opened as its path with a separator after it: a descriptor, or
// -1. "" opens "/", and "a/" opens "a//".
int OpenListedFolder(const char* pszFolder) {
    thread_local std::string t_strFolder;
    t_strFolder.assign(pszFolder);
    t_strFolder += '/';
    return OpenFolder(t_strFolder.c_str());
}

} // namespace

CFolderListing* OpenListing(const char* pszFolder, ListingEntry* pEntry) {
    int nFolder = OpenListedFolder(pszFolder);
    if (nFolder < 0)
        return nullptr;
    return YieldFirst(TakeListing(nFolder), pEntry);
}

CFolderListing* OpenListingInQueue(CListingQueue* pQueue, const char* pszFolder,
                                   ListingEntry* pEntry) {
    const std::size_t nFolder = pQueue->m_nNext++;
    pQueue->m_pCurrent = nullptr;
    pQueue->KeepPlain(nFolder);
    CReadAhead* pReadAhead = pQueue->m_pReadAhead.get();
    CFolderListing* pListing = nullptr;
    // Below the roots the helpers pay: they start with the first folder after them.
    if (pReadAhead && nFolder >= pQueue->m_nRoots) {
        pReadAhead->Start();
        ReadAheadListing ahead;
        if (pReadAhead->Take(nFolder, ahead)) {
            // Whether it is listed is decided now, in the walk's order.
            switch (pQueue->AdmitReadAhead(nFolder, ahead)) {
            case CListingQueue::Admission::Refused:
                pReadAhead->Discard(ahead);
                return nullptr;
            case CListingQueue::Admission::Unknown:
                pReadAhead->Discard(ahead);
                break;
            case CListingQueue::Admission::Admitted:
                pListing = TakeListing(ahead.nFolder);
                pListing->bEnd = ahead.nFolder < 0;
                pListing->pBlock = ahead.pBlocks;
                pListing->pReadAhead = ahead.pBlocks;
                pListing->pOwner = pReadAhead;
                break;
            }
        }
    }
    if (!pListing) {
        // Not read ahead: the walk lists the folder itself.
        int nOpened = OpenListedFolder(pszFolder);
        if (nOpened < 0 || !pQueue->AdmitOpened(nFolder, nOpened)) {
            if (nOpened >= 0)
                sys::close(nOpened);
            pQueue->NotListed(nFolder);
            return nullptr;
        }
        pListing = TakeListing(nOpened);
    }
    pListing->pQueue = pQueue;
    pQueue->m_pCurrent = pListing;
    return YieldFirst(pListing, pEntry);
}

bool NextListingEntry(CFolderListing* pListing, ListingEntry* pEntry) {
    return NextEntry(pListing, pEntry);
}

void CloseListing(CFolderListing* pListing) {
    // Never retried, and nothing to tell: the descriptor is gone whatever
    // close reports, and the entries read stand.
    if (pListing->nFolder >= 0)
        sys::close(pListing->nFolder);
    if (pListing->pOwner)
        pListing->pOwner->EndListing(pListing->pReadAhead);
    if (pListing->pQueue && pListing->pQueue->m_pCurrent == pListing)
        pListing->pQueue->m_pCurrent = nullptr;
    GiveBackListing(pListing);
}

CListingQueue::CListingQueue(const std::vector<std::string_view>& roots, unsigned nThreads,
                             bool bOneDevice, const ListingFilter* pFilter)
    : m_bOneDevice(bOneDevice), m_nRoots(roots.size()), m_rootDevices(roots.size()),
      m_rootDeviceKnown(roots.size(), false) {
    if (m_bOneDevice && m_nRoots > 1)
        for (std::size_t n = 0; n < m_nRoots; ++n)
            m_rootOf.push_back(static_cast<std::uint32_t>(n));
    const unsigned nMost = nThreads == 0 ? MOST_LISTING_THREADS : nThreads;
    // Threads beyond the cores would only take turns on them, the walk's own
    // among them, while the reads keep them busy.
    const unsigned nAwake = nThreads == 0 ? DefaultListingThreads(pFilter != nullptr)
                                          : std::min(nThreads, UsableCores());
    if (nAwake > 1) {
        const std::size_t nFolders = std::max<std::size_t>(READ_AHEAD_FOLDERS, 4 * nMost);
        const std::size_t nBlocks = std::max<std::size_t>(READ_AHEAD_BLOCKS, 8 * nMost);
        m_pReadAhead =
            std::make_unique<CReadAhead>(nAwake - 1, nMost - 1, roots, nFolders, nBlocks, pFilter);
    }
}

CListingQueue::~CListingQueue() = default;

void CListingQueue::Queue(std::size_t nParent, const ListingEntry& entry, std::size_t nLength) {
    if (!m_rootOf.empty())
        m_rootOf.push_back(m_rootOf[nParent]);
    if (m_bPlain) {
        // A folder entry of a folder in the plain tree, from its open
        // listing, is a folder of the plain tree too, known by its entry's
        // inode number.
        std::uint64_t nInode = 0;
        if (m_pCurrent && nParent + 1 == m_nNext && m_inodes[nParent] != 0)
            nInode = entry.nInode;
        m_inodes.push_back(nInode);
        // A folder reached another way may be one listed already.
        if (nInode == 0)
            Record(m_nNext);
    }
    // A helper reads the status of a folder only where its entry does not tell.
    if (m_pReadAhead)
        m_pReadAhead->Queue(nParent, entry.pszName, nLength, !KnownFromEntry(m_inodes.size() - 1));
}

void CListingQueue::KeepPlain(std::size_t nFolder) {
    // What is mounted now may lead anywhere, back up the tree too; and of a
    // folder that was never queued, only its status tells.
    if (m_bPlain && (nFolder >= m_inodes.size() ||
                     (nFolder % MOUNT_CHECKS_EVERY == 0 && m_pMounts->Changed()))) {
        Record(nFolder);
        m_bPlain = false;
    }
}

bool CListingQueue::AdmitOpened(std::size_t nFolder, int nOpened) {
    if (nFolder < m_nRoots)
        return AdmitRoot(nFolder, nOpened);
    if (KnownFromEntry(nFolder))
        return !m_bRecording || Admit(nFolder, m_nPlainDevice, m_inodes[nFolder]);
    struct stat status {};
    return sys::fstat(nOpened, &status) == 0 &&
           Admit(nFolder, static_cast<std::uint64_t>(status.st_dev),
                 static_cast<std::uint64_t>(status.st_ino));
}

bool CListingQueue::AdmitRoot(std::size_t nRoot, int nOpened) {
    struct stat status {};
    if (sys::fstat(nOpened, &status) != 0 ||
        !Admit(nRoot, static_cast<std::uint64_t>(status.st_dev),
               static_cast<std::uint64_t>(status.st_ino)))
        return false;
    // A plain tree is known below one root only: another root may lie
    // inside it, or lead into it.
    if (m_nRoots > 1)
        return true;
    // Watched from before the mounts are read, so that no change slips by.
    m_pMounts = std::make_unique<CMountWatch>();
    if (HoldsPlainTree(nOpened)) {
        m_bPlain = true;
        m_bRecording = false;
        m_nPlainDevice = static_cast<std::uint64_t>(status.st_dev);
        m_inodes.push_back(static_cast<std::uint64_t>(status.st_ino));
    }
    return true;
}

CListingQueue::Admission CListingQueue::AdmitReadAhead(std::size_t nFolder,
                                                       const ReadAheadListing& ahead) {
    if (!m_bRecording)
        return Admission::Admitted;
    bool bAdmitted;
    if (KnownFromEntry(nFolder))
        bAdmitted = Admit(nFolder, m_nPlainDevice, m_inodes[nFolder]);
    else if (ahead.bIdentified)
        bAdmitted = Admit(nFolder, ahead.nDevice, ahead.nInode);
    else
        return Admission::Unknown;
    return bAdmitted ? Admission::Admitted : Admission::Refused;
}

void CListingQueue::NotListed(std::size_t nFolder) {
    if (m_bPlain && nFolder < m_inodes.size())
        m_inodes[nFolder] = 0;
}

void CListingQueue::Record(std::size_t nListed) {
    if (m_bRecording)
        return;
    m_bRecording = true;
    // Every folder listed so far, as its listing would have recorded it: in the
    // plain tree, its inode number is the folder's and its device the root's.
    for (std::size_t n = m_nRoots; n < std::min(nListed, m_inodes.size()); ++n)
        if (m_inodes[n] != 0)
            Admit(n, m_nPlainDevice, m_inodes[n]);
}

bool CListingQueue::Admit(std::size_t nFolder, std::uint64_t nDevice, std::uint64_t nInode) {
    if (m_bOneDevice) {
        // A root is listed before anything below it: its device is known then.
        const std::size_t nRoot = m_rootOf.empty() ? 0 : m_rootOf[nFolder];
        if (!m_rootDeviceKnown[nRoot]) {
            m_rootDeviceKnown[nRoot] = true;
            m_rootDevices[nRoot] = nDevice;
        }
        if (nDevice != m_rootDevices[nRoot])
            return false;
    }
    return m_listed.Add(nDevice, nInode);
}
