#pragma once
// Folder listings: the entries of one folder, one at a time, in the order the
// file system keeps them, "." and ".." included.
// - An entry is a folder when it is one, or when it is a symbolic link to
//   one; a file when it is a regular file or a link to one. Every other entry (a FIFO, a socket, a
//   device, a link that dangles or names none of these) is passed over, where
//   the first platform lists every entry. The
//   kind comes from the listing itself; the entry's status is read only where
//   the listing leaves it open (links, and file systems that do not tell).
// - A folder's path may be of any length (LongPath.h).
// - A walk lists its folders through a CListingQueue: there a folder is listed
//   at most once, under any path, which is what ends a walk through a link
//   that points back up the tree.
// The listing calls have C linkage, as the system's own do, so that a test
// program can put its own in front of them at link time (the linker's --wrap):
// the seam for acting at an exact point of a walk.

#include "platform/system/listing/FileFilter.h"
#include "platform/system/listing/FolderRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CListingQueue;
class CWildcardList;
struct CFolderListing;
struct ReadAheadListing;
class CMountWatch;

// One entry of a listing, as a walk takes it.
struct ListingEntry {
    // The entry's name, zero-terminated, of any length, its bytes exactly as
    // the file system holds them; valid until the next entry of the same
    // listing or its end.
    const char* pszName;
    // A folder (or a link to one) when true, otherwise a file.
    bool bFolder;
    // A folder's identity as the listing itself gives it, without its status
    // read: its inode number, on the device of the folder listed (unless
    // something is mounted on it, which CListingQueue watches for); 0 for a
    // link, a file, or where the listing does not tell the kind.
    std::uint64_t nInode;
    // For a file of a walk with a filter (ListingFilter) whose status a
    // read-ahead helper has read already, what the filter made of it;
    // otherwise Unread.
    enum class Filtered : std::uint8_t { Unread, Kept, LeftOut } filtered;
};

// The files of a walk whose status is read, and what it must show: each file
// whose name matches names is kept only where filter keeps it.
struct ListingFilter {
    const CWildcardList& names;
    const FileFilter& filter;
};

// Whether filter keeps the file of entry, the listing's entry now, whose name
// matches the filter's names: what a helper found, or its status read now.
bool ListedFileKept(CFolderListing* pListing, const ListingEntry& entry, const FileFilter& filter);

extern "C" {

// Opens the listing of the folder whose path is pszFolder ("" and "/" list
// the root folder; a path that ends in the separator keeps it) and yields its
// first entry. Null when the folder cannot be listed: it does not exist, is
// no folder, may not be read or its first read fails.
CFolderListing* OpenListing(const char* pszFolder, ListingEntry* pEntry);

// As OpenListing, for the next folder of the walk's queue, whose path
// pszFolder is: the queue's folders are listed in the order queued, each
// once, the roots first. Null also for a folder that the queue has listed
// already, under any path, or that is on another device than its root while
// the queue keeps to one.
CFolderListing* OpenListingInQueue(CListingQueue* pQueue, const char* pszFolder,
                                   ListingEntry* pEntry);

// Yields the next entry: true, or false at the end of the listing and when
// reading it fails.
bool NextListingEntry(CFolderListing* pListing, ListingEntry* pEntry);

// Ends a listing opened by OpenListing or OpenListingInQueue.
void CloseListing(CFolderListing* pListing);
}

class CReadAhead;

// The cores that the process may run on at once.
unsigned UsableCores();

// The threads that a walk lists folders on by default, its own included: as
// many as the process may run at once, at most 8 (where more stopped paying),
// or at most 16 for a walk that reads a status for each file it keeps
// (bFiltered): those reads keep every thread busy in the kernel, and they
// went on paying up to the cores of a 15-core machine.
unsigned DefaultListingThreads(bool bFiltered = false);

// The folders of one walk, in the order it lists them: the walk makes one
// with its root folders, tells it of every further folder it will list, in
// its order (Queue), and lists them in that order through OpenListingInQueue.
// Each folder listed is recorded (by device and inode) so that none is listed
// twice, also where two roots lead to it; with bOneDevice, folders on another
// device than the root they lie below are not listed either. Where a walk of
// one root holds a plain tree of folders
// (FolderTreeShape.h), the folders reached through folder entries alone are
// known from those entries: none of them can come twice, so none is recorded,
// and none has its status read, until the walk queues a folder reached
// another way (through a link) or something is mounted during the walk;
// then the folders listed so far are recorded at once.
//
// With nThreads above 1 the queue also reads ahead: once the walk lists its
// second folder, up to nThreads - 1 helper threads list the folders queued,
// in the queue's order, at most READ_AHEAD_FOLDERS folders (and
// READ_AHEAD_HELD more that the walk has taken) and READ_AHEAD_BLOCKS blocks
// of entries ahead of the walk, and
// OpenListingInQueue hands over what they have read. For each folder the
// read-ahead gives its listing or leaves it to the walk, which then lists it
// itself: it never waits for a helper. Either way every call yields what it
// would yield on one thread, and which of two paths to one folder is listed
// is decided in the walk's order. A helper that cannot start leaves its share
// to the others, or to the walk. The helpers end, and everything they hold is
// freed, before the destructor returns. Only as many helpers are awake as it
// takes to keep ahead of the walk.
//
// nThreads 0 stands for DefaultListingThreads(), and more: while the helpers'
// reads wait in the kernel rather than run (a network share, a slow or cold
// disk), up to MOST_LISTING_THREADS list at once, with a window of 4 folders
// and 8 blocks for each, and those beyond the default sleep again once the
// reads stop waiting. A count above the cores (UsableCores) is kept likewise:
// only as many threads as there are cores list at once, and the others only
// while the reads wait.
class CListingQueue {
  public:
    static constexpr std::size_t READ_AHEAD_FOLDERS = 64;
    static constexpr std::size_t READ_AHEAD_BLOCKS = 128;
    // The most listings read ahead that the walk takes under one lock, beyond
    // the one it needs, to take them later without it.
    static constexpr std::size_t READ_AHEAD_HELD = 16;
    static constexpr unsigned MOST_LISTING_THREADS = 64;

    // roots: the walk's first folders, their paths as the walk lists them;
    // read during the construction only. pFilter, which must outlive the
    // queue: the files whose status the helpers read as they list (each
    // status once), so that ListedFileKept need not; null where the walk has
    // no filter.
    explicit CListingQueue(const std::vector<std::string_view>& roots, unsigned nThreads = 1,
                           bool bOneDevice = false, const ListingFilter* pFilter = nullptr);
    ~CListingQueue();
    CListingQueue(const CListingQueue&) = delete;
    CListingQueue& operator=(const CListingQueue&) = delete;

    // The walk will list the folder of entry (its name nLength bytes), which
    // the listing of folder nParent yielded, while that listing is still
    // open; folders are numbered in the order queued, the roots first, from
    // 0. Where the entry tells the folder's identity, the queue may know it
    // from there.
    void Queue(std::size_t nParent, const ListingEntry& entry, std::size_t nLength);

  private:
    // Folders listed between two looks at the mounts.
    static constexpr std::size_t MOUNT_CHECKS_EVERY = 64;

    friend CFolderListing* OpenListingInQueue(CListingQueue*, const char*, ListingEntry*);
    friend void CloseListing(CFolderListing*);
    // Before folder nFolder is listed: whether the tree is still known plain.
    void KeepPlain(std::size_t nFolder);
    // Whether folder nFolder, opened by the walk as nOpened, may be listed;
    // a root's status also decides whether it holds a plain tree.
    bool AdmitOpened(std::size_t nFolder, int nOpened);
    bool AdmitRoot(std::size_t nRoot, int nOpened);
    // The same for folder nFolder read ahead, known from its entry or from the
    // status its helper read; Unknown when neither tells any more (something
    // was mounted since it was queued), and the walk opens it again itself.
    enum class Admission { Admitted, Refused, Unknown };
    Admission AdmitReadAhead(std::size_t nFolder, const ReadAheadListing& ahead);
    // Whether folder nFolder is known by its entry's inode number, on the
    // root's device, with no need of its status.
    bool KnownFromEntry(std::size_t nFolder) const { return m_bPlain && m_inodes[nFolder] != 0; }
    // Folder nFolder could not be listed (or was listed already).
    void NotListed(std::size_t nFolder);
    // From now on every folder listed is recorded, and so is each of the
    // nListed folders before (the roots aside, which always are).
    void Record(std::size_t nListed);
    // Whether folder nFolder may be listed, recording it (and its device, when
    // it is a root): false when the queue has listed it already, or when
    // bOneDevice holds and the folder is on another device than its root.
    bool Admit(std::size_t nFolder, std::uint64_t nDevice, std::uint64_t nInode);

    CFolderRecord m_listed;
    bool m_bOneDevice;
    // The roots are the first m_nRoots folders.
    const std::size_t m_nRoots;
    // With bOneDevice, each root's device once its listing has found it, and
    // with several roots the root of every folder queued.
    std::vector<std::uint64_t> m_rootDevices;
    std::vector<bool> m_rootDeviceKnown;
    std::vector<std::uint32_t> m_rootOf;
    // The folder that the next OpenListingInQueue lists.
    std::size_t m_nNext = 0;
    // The listing open for the walk now, from OpenListingInQueue to CloseListing.
    const CFolderListing* m_pCurrent = nullptr;
    // Whether the folders are recorded as they are listed, and whether the
    // root holds a plain tree (and nothing was mounted since): then
    // m_inodes[n] is folder n's inode number, on the root's device
    // m_nPlainDevice, or 0 where only its status tells (reached through a
    // link, or below such a folder) or where it was not listed.
    bool m_bRecording = true;
    bool m_bPlain = false;
    std::uint64_t m_nPlainDevice = 0;
    std::vector<std::uint64_t> m_inodes;
    std::unique_ptr<CMountWatch> m_pMounts;
    // With nThreads above 1.
    std::unique_ptr<CReadAhead> m_pReadAhead;
};
