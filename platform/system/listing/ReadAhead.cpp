#include "platform/system/listing/ReadAhead.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/listing/FolderChain.h"
#include "platform/system/listing/Listing.h"
#include "platform/system/text/PathMatch.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Room below which a block takes no further read: the largest entry (a name of
// 255 bytes) needs 280, and getdents64 fails when not even one fits.
constexpr std::size_t MIN_READ = 1024;

// The reads that the helpers time for their waits in the kernel before the
// number of helpers awake is decided again.
constexpr std::size_t READS_PER_DECISION = 16;
// One read in so many is timed: the two calls that time it cost a fast
// read a tenth of its time.
constexpr std::size_t READS_TIMED_EVERY = 8;

// The fewest folders that the helpers may read ahead of the walk.
constexpr std::size_t MIN_WINDOW_FOLDERS = 64;

// The times this thread has gone to sleep in the kernel of its own accord (for
// a disk, a file server, a lock), not counting those when the system took the
// processor from it.
long VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Every entry is made a folder (DT_DIR, or DT_FOLDER_LINK for one reached
// through a link), a file (DT_REG) or neither here, on the helper, so that the
// walk never needs a status read for what was read ahead; with a filter, a
// file whose name it matches is kept or left out here too.
void ResolveKinds(int nFolder, char* pEntries, std::size_t nBytes, const ListingFilter* pFilter) {
    for (std::size_t at = 0; at < nBytes;) {
        dirent64* pEntry = reinterpret_cast<dirent64*>(pEntries + at);
        switch (KindOfEntry(nFolder, *pEntry)) {
        case EntryKind::Folder:
            pEntry->d_type =
                pEntry->d_type == DT_DIR ? static_cast<unsigned char>(DT_DIR) : DT_FOLDER_LINK;
            break;
        case EntryKind::File:
            pEntry->d_type = DT_REG;
            if (pFilter && pFilter->names.Matches(pEntry->d_name, std::strlen(pEntry->d_name)))
                pEntry->d_type = StatusKeeps(nFolder, pEntry->d_name, pFilter->filter)
                                     ? DT_FILE_KEPT
                                     : DT_FILE_LEFT_OUT;
            break;
        case EntryKind::Neither:
            pEntry->d_type = DT_NEITHER;
            break;
        }
        at += pEntry->d_reclen;
    }
}

} // namespace

CReadAhead::CReadAhead(unsigned nHelpers, unsigned nMostHelpers,
                       const std::vector<std::string_view>& roots, std::size_t nWindowFolders,
                       std::size_t nWindowBlocks, const ListingFilter* pFilter)
    : m_pFilter(pFilter), m_nHelpers(nHelpers), m_nMostHelpers(std::max(nHelpers, nMostHelpers)),
      m_nWindowFolders(nWindowFolders), m_nWindowBlocks(nWindowBlocks), m_nTaken(roots.size()),
      m_nNextClaim(roots.size()), m_slots(nWindowFolders), m_nAwakeLimit(nHelpers) {
    m_held.reserve(CListingQueue::READ_AHEAD_HELD);
    for (std::string_view root : roots) {
        m_folders.push_back(Folder{-1, m_names.size(), root.size(), true});
        m_names += root;
    }
}

CReadAhead::~CReadAhead() {
    {
        std::lock_guard lock(m_lock);
        m_bQuit = true;
        ++m_wakeSignal;
    }
    m_wakeSignal.notify_all();
    // Each thread object waits for its thread as it goes.
    m_helpers.clear();
    for (Slot& slot : m_slots)
        if (slot.state == SlotState::READY)
            Free(slot.listing);
    for (; m_nHeldNext < m_held.size(); ++m_nHeldNext)
        Free(m_held[m_nHeldNext]);
    GiveBackBlocks(m_pReturned);
    while (CListingBlock* pBlock = m_pFreeBlocks) {
        m_pFreeBlocks = pBlock->pNext;
        delete pBlock;
    }
}

void CReadAhead::Start() {
    if (m_bStarted)
        return;
    m_bStarted = true;
    for (unsigned i = 0; i < m_nHelpers; ++i) {
        {
            std::lock_guard lock(m_lock);
            ++m_nStarted;
        }
        if (!StartHelper())
            break;
    }
}

bool CReadAhead::StartHelper() {
    std::unique_ptr<CWinThread> pHelper = AfxBeginThread(HelperMain, this);
    if (!pHelper) {
        std::lock_guard lock(m_lock);
        --m_nStarted;
        return false;
    }
    m_helpers.push_back(std::move(pHelper));
    return true;
}

void CReadAhead::Queue(std::size_t nParent, const char* pszName, std::size_t nLength,
                       bool bIdentify) {
    m_recorded.push_back(
        Folder{static_cast<std::int64_t>(nParent), m_recordedNames.size(), nLength, bIdentify});
    m_recordedNames.append(pszName, nLength);
}

void CReadAhead::EndListing(CListingBlock* pBlocks) {
    // Kept until the walk's next opening, which takes the lock anyway.
    while (CListingBlock* pBlock = pBlocks) {
        pBlocks = pBlock->pNext;
        pBlock->pNext = m_pReturned;
        m_pReturned = pBlock;
    }
}

void CReadAhead::Publish() {
    GiveBackBlocks(m_pReturned);
    m_pReturned = nullptr;
    for (Folder folder : m_recorded) {
        folder.nNameOffset += m_names.size();
        m_folders.push_back(folder);
    }
    m_names += m_recordedNames;
    m_recorded.clear();
    m_recordedNames.clear();
}

bool CReadAhead::Take(std::size_t nTake, ReadAheadListing& listing) {
    listing = ReadAheadListing{};
    // Held since an earlier Take: no lock needed.
    while (m_nHeldNext < m_held.size() && m_nHeldFirst + m_nHeldNext < nTake)
        Discard(m_held[m_nHeldNext++]);
    if (m_nHeldNext < m_held.size() && m_nHeldFirst + m_nHeldNext == nTake) {
        listing = m_held[m_nHeldNext++];
        return true;
    }
    std::unique_lock lock(m_lock);
    Publish();
    if (nTake < m_nTaken || nTake >= m_folders.size()) {
        Wake();
        WakeOrStart(lock);
        return false;
    }
    // Helpers claim in order, so the folders claimed are those before m_nNextClaim.
    for (std::size_t n = m_nTaken; n <= nTake && n < m_nNextClaim; ++n) {
        Slot& slot = m_slots[n % m_nWindowFolders];
        // Rather than sleep, the walk reads a folder further on, as a helper would.
        if (n == nTake)
            while (slot.state == SlotState::READING && ReadNextAhead(lock, m_strAheadPath)) {
            }
        // A helper that the system has paused would hold the walk for as long
        // as it stays paused: the walk lists the folder itself instead.
        if (slot.state == SlotState::READING) {
            slot.state = SlotState::ABANDONED;
            continue;
        }
        // A folder that a helper could not open is opened again by the walk.
        if (n == nTake && slot.listing.pBlocks)
            listing = slot.listing;
        else
            Free(slot.listing);
        slot = Slot{};
    }
    m_nTaken = nTake + 1;
    // The walk takes the folders read ahead right behind this one now, to
    // take them later without the lock, which every helper also takes for
    // every folder. In their blocks they are counted in the read-ahead's
    // bound still.
    for (; m_nHeldNext < m_held.size(); ++m_nHeldNext)
        Discard(m_held[m_nHeldNext]);
    m_held.clear();
    m_nHeldNext = 0;
    m_nHeldFirst = m_nTaken;
    while (m_held.size() < CListingQueue::READ_AHEAD_HELD && m_nTaken < m_nNextClaim) {
        Slot& slot = m_slots[m_nTaken % m_nWindowFolders];
        if (slot.state != SlotState::READY || !slot.listing.pBlocks)
            break;
        m_held.push_back(slot.listing);
        slot = Slot{};
        ++m_nTaken;
    }
    m_nNextClaim = std::max(m_nNextClaim, m_nTaken);
    Wake();
    WakeOrStart(lock);
    return listing.pBlocks != nullptr;
}

void CReadAhead::Discard(ReadAheadListing& listing) {
    if (listing.nFolder >= 0)
        sys::close(listing.nFolder);
    EndListing(listing.pBlocks);
    listing = ReadAheadListing{};
}

void CReadAhead::Free(ReadAheadListing& listing) {
    if (listing.nFolder >= 0)
        sys::close(listing.nFolder);
    GiveBackBlocks(listing.pBlocks);
    listing = ReadAheadListing{};
}

bool CReadAhead::CanClaim() const {
    std::size_t nEnd = std::min(m_folders.size(), m_nTaken + WindowNow());
    // A slot stays taken while a helper still reads the folder abandoned there.
    return m_nNextClaim < nEnd &&
           m_slots[m_nNextClaim % m_nWindowFolders].state == SlotState::EMPTY &&
           (m_nFreeBlocks > 0 || m_nBlocksMade < m_nWindowBlocks);
}

std::size_t CReadAhead::WindowNow() const {
    // The window for the most helpers, in proportion to those awake now.
    return std::min(m_nWindowFolders,
                    std::max(m_nWindowFolders * (m_nAwakeLimit + 1) / (m_nMostHelpers + 1),
                             MIN_WINDOW_FOLDERS));
}

void CReadAhead::Wake() {
    // A helper asleep is woken only when the folders claimed ahead of the walk
    // run short and every helper awake is busy: one at a time, so that only as
    // many stay awake as it takes to keep ahead, however many may run.
    if (m_bWake || m_bStartOne || m_nWakeups > 0 || !CanClaim() ||
        m_nNextClaim - m_nTaken >= WindowNow() / 2 || m_nStarted - m_nIdle >= m_nAwakeLimit)
        return;
    if (m_nIdle > 0) {
        ++m_nWakeups;
        ++m_wakeSignal;
        m_bWake = true;
    } else if (m_bStarted && m_nStarted < m_nAwakeLimit) {
        // Only while reads wait in the kernel are there more helpers than
        // the walk started with.
        ++m_nStarted;
        m_bStartOne = true;
    }
}

void CReadAhead::WakeOrStart(std::unique_lock<CAdaptiveMutex>& lock) {
    if (!m_bWake && !m_bStartOne)
        return;
    bool bWake = std::exchange(m_bWake, false);
    bool bStart = std::exchange(m_bStartOne, false);
    lock.unlock();
    if (bWake)
        m_wakeSignal.notify_one();
    if (bStart)
        StartHelper();
}

CListingBlock* CReadAhead::TakeBlock() {
    if (CListingBlock* pBlock = m_pFreeBlocks) {
        m_pFreeBlocks = pBlock->pNext;
        --m_nFreeBlocks;
        pBlock->pNext = nullptr;
        pBlock->nUsed = 0;
        return pBlock;
    }
    if (m_nBlocksMade == m_nWindowBlocks)
        return nullptr;
    CListingBlock* pBlock = new (std::nothrow) CListingBlock;
    if (pBlock)
        ++m_nBlocksMade;
    return pBlock;
}

void CReadAhead::GiveBackBlocks(CListingBlock* pBlocks) {
    while (CListingBlock* pBlock = pBlocks) {
        pBlocks = pBlock->pNext;
        pBlock->pNext = m_pFreeBlocks;
        m_pFreeBlocks = pBlock;
        ++m_nFreeBlocks;
    }
}

UINT CReadAhead::HelperMain(LPVOID pParam) {
    static_cast<CReadAhead*>(pParam)->RunHelper();
    return 0;
}

void CReadAhead::RunHelper() {
    std::string strPath;
    std::unique_lock lock(m_lock);
    while (!m_bQuit) {
        // A helper beyond those that the reads keep busy sleeps.
        if (m_nStarted - m_nIdle <= m_nAwakeLimit && ReadNextAhead(lock, strPath))
            continue;
        ++m_nIdle;
        std::uint32_t nSeen = m_wakeSignal.load();
        lock.unlock();
        m_wakeSignal.wait(nSeen);
        lock.lock();
        --m_nIdle;
        if (m_nWakeups > 0)
            --m_nWakeups;
    }
}

bool CReadAhead::ReadNextAhead(std::unique_lock<CAdaptiveMutex>& lock, std::string& strPath) {
    CListingBlock* pFirst = CanClaim() ? TakeBlock() : nullptr;
    if (!pFirst)
        return false;
    std::size_t n = m_nNextClaim++;
    Slot& slot = m_slots[n % m_nWindowFolders];
    slot.state = SlotState::READING;
    BuildChainPath(Chain{*this}, static_cast<std::int64_t>(n), strPath);
    const bool bIdentify = m_folders[n].bIdentify;
    lock.unlock();
    ReadAheadListing listing;
    const bool bTimed = m_nMostHelpers > m_nHelpers && n % READS_TIMED_EVERY == 0;
    const long nSwitches = bTimed ? VoluntarySwitches() : 0;
    ReadFolder(strPath, bIdentify, pFirst, listing);
    const bool bWaited = bTimed && VoluntarySwitches() != nSwitches;
    lock.lock();
    if (bTimed)
        NoteRead(bWaited);
    if (slot.state == SlotState::ABANDONED) {
        Free(listing);
        slot.state = SlotState::EMPTY;
    } else {
        slot.listing = listing;
        slot.state = SlotState::READY;
    }
    return true;
}

void CReadAhead::NoteRead(bool bWaited) {
    ++m_nReadsNoted;
    m_nReadsWaited += bWaited ? 1 : 0;
    if (m_nReadsNoted < READS_PER_DECISION)
        return;
    // Where most reads wait, more helpers read more folders in the same time.
    m_nAwakeLimit = 2 * m_nReadsWaited >= m_nReadsNoted ? m_nMostHelpers : m_nHelpers;
    m_nReadsNoted = 0;
    m_nReadsWaited = 0;
}

void CReadAhead::ReadFolder(const std::string& strPath, bool bIdentify, CListingBlock* pFirst,
                            ReadAheadListing& listing) {
    // As the walk's own listing opens it; a folder that fails here is left to
    // the walk, which decides in its order (and by its own call) that it
    // cannot be listed.
    int nFolder = OpenFolder(strPath.c_str());
    struct stat status {};
    if (nFolder < 0 || (bIdentify && sys::fstat(nFolder, &status) != 0)) {
        if (nFolder >= 0)
            sys::close(nFolder);
        std::lock_guard lock(m_lock);
        GiveBackBlocks(pFirst);
        return;
    }
    listing.nFolder = nFolder;
    listing.bIdentified = bIdentify;
    listing.nDevice = static_cast<std::uint64_t>(status.st_dev);
    listing.nInode = static_cast<std::uint64_t>(status.st_ino);
    listing.pBlocks = pFirst;
    CListingBlock* pLast = pFirst;
    while (!m_bQuit) {
        // A block with too little room left reads on into a new one, which
        // joins the chain only once it holds entries: the listing's end may
        // well come first.
        CListingBlock* pInto = pLast;
        if (CListingBlock::SIZE - pLast->nUsed < MIN_READ) {
            std::lock_guard lock(m_lock);
            pInto = TakeBlock();
        }
        // Out of room: the walk reads the rest itself.
        if (!pInto)
            return;
        char* pData = pInto->data + pInto->nUsed;
        ssize_t nRead = RetryOnInterrupt(
            [&] { return getdents64(nFolder, pData, CListingBlock::SIZE - pInto->nUsed); });
        // A read that fails ends the listing, as it would on the walk's thread.
        // The walk needs the folder no more: every kind is resolved.
        if (nRead <= 0) {
            if (pInto != pLast) {
                std::lock_guard lock(m_lock);
                GiveBackBlocks(pInto);
            }
            sys::close(nFolder);
            listing.nFolder = -1;
            return;
        }
        ResolveKinds(nFolder, pData, static_cast<std::size_t>(nRead), m_pFilter);
        pInto->nUsed += static_cast<std::size_t>(nRead);
        if (pInto != pLast) {
            pLast->pNext = pInto;
            pLast = pInto;
        }
    }
}
