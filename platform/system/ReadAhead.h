#pragma once
// The read-ahead of one walk (see CListingScope): the folders that the walk's
// listings have shown, and the helper threads that list them before the walk
// asks. Only the listing layer uses it. The calls below are the walk's, made
// on its own thread; the helpers run inside.

#include "platform/system/AdaptiveMutex.h"
#include "platform/system/ListingBlock.h"
#include "platform/system/Thread.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A folder listed ahead, as the walk takes it over.
struct ReadAheadListing {
    // Open while the walk has more to read from it; -1 once the folder's
    // listing has been read to its end.
    int nFolder = -1;
    std::uint64_t nDevice = 0;
    std::uint64_t nInode = 0;
    // The entries read, block after block (pNext); every kind already
    // resolved to DT_DIR or DT_REG.
    CListingBlock* pBlocks = nullptr;
};

class CReadAhead {
  public:
    static constexpr std::int64_t NO_FOLDER = -1;

    // nHelpers: how many helper threads Start() may start. pszRoot: the walk's
    // first folder, as its pattern names it; it is folder 0.
    CReadAhead(unsigned nHelpers, const char* pszRoot, std::size_t nRootLength,
               std::size_t nWindowFolders, std::size_t nWindowBlocks);
    // Ends the helpers, then frees whatever they hold.
    ~CReadAhead();
    CReadAhead(const CReadAhead&) = delete;
    CReadAhead& operator=(const CReadAhead&) = delete;

    // Starts the helpers, at the first call only; those that cannot start are
    // done without.
    void Start();

    // A folder entry that the listing of folder nParent has yielded: it becomes
    // the next folder of the walk's queue, for the helpers once published.
    void Record(std::int64_t nParent, const char* pszName, std::size_t nLength);

    // The end of a listing: its read-ahead blocks (a chain, or null) come back,
    // and the folders recorded from it go to the helpers, at the next Take.
    void EndListing(CListingBlock* pBlocks);

    // Takes, among the folders still ahead, the first whose path is the nLength
    // bytes of pszFolder, and gives up those before it: its number, with its
    // listing when a helper has read it, or NO_FOLDER when none is. It never
    // waits for a helper: while one still reads that folder, the walk reads
    // folders further on, and then lists the folder itself.
    std::int64_t Take(const char* pszFolder, std::size_t nLength, ReadAheadListing& listing);

    // Gives back a listing taken and not used (its folder was listed already).
    void Discard(ReadAheadListing& listing);

  private:
    struct Folder {
        std::int64_t nParent;
        std::size_t nNameOffset;
        std::size_t nNameLength;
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
    void ReadFolder(const std::string& strPath, CListingBlock* pFirst, ReadAheadListing& listing);
    bool PathIs(std::int64_t nFolder, const char* pszPath, std::size_t nLength) const;
    void BuildPath(std::int64_t nFolder, std::string& strPath) const;
    void Publish();
    bool CanClaim() const;
    void Wake();
    CListingBlock* TakeBlock();
    void GiveBackBlocks(CListingBlock* pBlocks);
    void Free(ReadAheadListing& listing);

    const unsigned m_nHelpers;
    const std::size_t m_nWindowFolders;
    const std::size_t m_nWindowBlocks;
    bool m_bStarted = false;
    std::vector<std::unique_ptr<CWinThread>> m_helpers;

    // Written by the walk only, under m_lock; the walk reads them without it.
    std::vector<Folder> m_folders;
    std::string m_names;
    // The walk's own: recorded and not yet published.
    std::vector<Folder> m_recorded;
    std::string m_recordedNames;
    CListingBlock* m_pReturned = nullptr;
    std::string m_strAheadPath;

    // Taken by the walk and by every helper once per folder, and held briefly.
    CAdaptiveMutex m_lock;
    // Helpers wait here for folders to claim.
    std::condition_variable_any m_work;
    std::atomic<bool> m_bQuit{false};
    // Every folder before m_nTaken is done with: taken or given up.
    std::size_t m_nTaken = 1;
    // The next folder a helper may claim; at least m_nTaken.
    std::size_t m_nNextClaim = 1;
    // Folder n of the window [m_nTaken, m_nTaken + window) lives in slot n % window.
    std::vector<Slot> m_slots;
    CListingBlock* m_pFreeBlocks = nullptr;
    std::size_t m_nFreeBlocks = 0;
    std::size_t m_nBlocksMade = 0;
    // Helpers asleep, and wake-ups sent to them and not yet taken: only as many
    // helpers are woken as there are folders they can claim.
    std::size_t m_nIdle = 0;
    std::size_t m_nWakeups = 0;
};
