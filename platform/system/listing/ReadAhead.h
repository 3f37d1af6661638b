#pragma once
// The read-ahead of one walk (see CListingQueue): the folders that the walk
// has queued, and the helper threads that list them before the walk asks.
// Only the listing layer uses it. The calls below are the walk's, made on its
// own thread; the helpers run inside.

#include "platform/system/listing/ListingBlock.h"
#include "platform/system/process/AdaptiveMutex.h"
#include "platform/system/process/Thread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct ListingFilter;

// A folder listed ahead, as the walk takes it over.
struct ReadAheadListing {
    // Open while the walk has more to read from it; -1 once the folder's
    // listing has been read to its end.
    int nFolder = -1;
    // The folder's identity, read from its status where the walk needs it
    // (bIdentified), and left unread where its entry tells the walk already.
    bool bIdentified = false;
    std::uint64_t nDevice = 0;
    std::uint64_t nInode = 0;
    // The entries read, block after block (pNext), none of them empty; every
    // kind already resolved to DT_DIR, DT_FOLDER_LINK, DT_REG or DT_NEITHER,
    // and with a filter each file it asks about to DT_FILE_KEPT or
    // DT_FILE_LEFT_OUT.
    CListingBlock* pBlocks = nullptr;
};

class CReadAhead {
  public:
    // nHelpers: how many helper threads Start() starts. Up to nMostHelpers in
    // all run while the helpers' reads wait in the kernel (a network share, a
    // slow or cold disk): the walk starts them one by one as it runs short,
    // and those beyond nHelpers sleep again once the reads stop waiting.
    // Either way a helper is woken only when the walk runs short of folders
    // read ahead. roots: the walk's first folders, as the walk lists them,
    // folders 0 on, which the walk lists itself. pFilter: the walk's filter
    // (CListingQueue), or null.
    CReadAhead(unsigned nHelpers, unsigned nMostHelpers, const std::vector<std::string_view>& roots,
               std::size_t nWindowFolders, std::size_t nWindowBlocks,
               const ListingFilter* pFilter = nullptr);
    // Ends the helpers, then frees whatever they hold.
    ~CReadAhead();
    CReadAhead(const CReadAhead&) = delete;
    CReadAhead& operator=(const CReadAhead&) = delete;

    // Starts the helpers, at the first call only; those that cannot start are
    // done without.
    void Start();

    // The next folder of the walk's queue: a folder named pszName in folder
    // nParent, whose status the helper that lists it reads only with
    // bIdentify. The helpers see it from the next Take on.
    void Queue(std::size_t nParent, const char* pszName, std::size_t nLength, bool bIdentify);

    // The end of a listing taken: its blocks (a chain, or null) come back, to
    // the helpers from the next Take on.
    void EndListing(CListingBlock* pBlocks);

    // The walk lists folder nFolder now, and none before it any more (the
    // folders are listed in the queue's order): true with its listing when a
    // helper has read it; false when the walk is to list it itself. It never
    // waits for a helper: while one still reads that folder, the walk reads
    // folders further on, and then lists the folder itself.
    bool Take(std::size_t nFolder, ReadAheadListing& listing);

    // Gives back a listing taken and not used (its folder was listed already).
    void Discard(ReadAheadListing& listing);

  private:
    struct Folder {
        std::int64_t nParent;
        std::size_t nNameOffset;
        std::size_t nNameLength;
        bool bIdentify;
    };
    // m_folders as a chain of parents (FolderChain.h).
    struct Chain {
        const CReadAhead& readAhead;
        std::int64_t ParentOf(std::int64_t n) const {
            return readAhead.m_folders[static_cast<std::size_t>(n)].nParent;
        }
        std::string_view NameOf(std::int64_t n) const {
            const Folder& folder = readAhead.m_folders[static_cast<std::size_t>(n)];
            return {readAhead.m_names.data() + folder.nNameOffset, folder.nNameLength};
        }
    };
    // ABANDONED: a helper still reads the folder, which the walk has listed
    // itself or given up; the helper throws its listing away.
    enum class SlotState { EMPTY, READING, READY, ABANDONED };
    struct Slot {
        SlotState state = SlotState::EMPTY;
        ReadAheadListing listing;
    };

    static UINT HelperMain(LPVOID pParam);
    void RunHelper();
    // Claims the next folder a helper may read, reads it (the lock released
    // meanwhile) and hands it over; false when none can be claimed.
    bool ReadNextAhead(std::unique_lock<CAdaptiveMutex>& lock, std::string& strPath);
    void ReadFolder(const std::string& strPath, bool bIdentify, CListingBlock* pFirst,
                    ReadAheadListing& listing);
    void Publish();
    bool CanClaim() const;
    // Decides, under the lock, whether a helper is to be woken or started;
    // WakeOrStart then does it, with the lock let go.
    void Wake();
    // The folders that the helpers may read ahead of the walk now: fewer than
    // the window holds while only nHelpers may be awake.
    std::size_t WindowNow() const;
    void WakeOrStart(std::unique_lock<CAdaptiveMutex>& lock);
    bool StartHelper();
    // Counts a helper's read, and whether it waited in the kernel.
    void NoteRead(bool bWaited);
    CListingBlock* TakeBlock();
    void GiveBackBlocks(CListingBlock* pBlocks);
    void Free(ReadAheadListing& listing);

    const ListingFilter* const m_pFilter;
    const unsigned m_nHelpers;
    const unsigned m_nMostHelpers;
    const std::size_t m_nWindowFolders;
    const std::size_t m_nWindowBlocks;
    bool m_bStarted = false;
    std::vector<std::unique_ptr<CWinThread>> m_helpers;

    // Written by the walk only, under m_lock; the walk reads them without it.
    std::vector<Folder> m_folders;
    std::string m_names;
    // The walk's own: queued and not yet published.
    std::vector<Folder> m_recorded;
    std::string m_recordedNames;
    CListingBlock* m_pReturned = nullptr;
    std::string m_strAheadPath;
    // Listings read ahead that the walk took, under the lock, with one before
    // them: m_held[k] is folder m_nHeldFirst + k, and those from m_nHeldNext
    // on are still to come.
    std::vector<ReadAheadListing> m_held;
    std::size_t m_nHeldFirst = 0;
    std::size_t m_nHeldNext = 0;

    // Taken by the walk and by every helper once per folder, and held briefly.
    CAdaptiveMutex m_lock;
    // Helpers sleep on it until there are folders to claim; raised under
    // m_lock, notified without it.
    std::atomic<std::uint32_t> m_wakeSignal{0};
    std::atomic<bool> m_bQuit{false};
    // Every folder before m_nTaken is done with: taken or given up.
    std::size_t m_nTaken;
    // The next folder a helper may claim; at least m_nTaken.
    std::size_t m_nNextClaim;
    // Folder n of the window [m_nTaken, m_nTaken + window) lives in slot n % window.
    std::vector<Slot> m_slots;
    CListingBlock* m_pFreeBlocks = nullptr;
    std::size_t m_nFreeBlocks = 0;
    std::size_t m_nBlocksMade = 0;
    // Helpers asleep, and wake-ups sent to them and not yet taken.
    std::size_t m_nIdle = 0;
    std::size_t m_nWakeups = 0;
    // Helpers started (or being started), and how many may be awake at once:
    // nHelpers, or nMostHelpers while reads wait in the kernel.
    std::size_t m_nStarted = 0;
    std::size_t m_nAwakeLimit;
    // What Wake decided, for WakeOrStart.
    bool m_bWake = false;
    bool m_bStartOne = false;
    // Reads noted since the last decision, and those among them that waited.
    std::size_t m_nReadsNoted = 0;
    std::size_t m_nReadsWaited = 0;
};
