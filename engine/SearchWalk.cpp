#include "engine/SearchJob.h"
#include "engine/SearchKey.h"
#include "engine/SearchTables.h"
#include "engine/TableHashes.h"
#include "platform/system/listing/DotNames.h"
#include "platform/system/listing/Listing.h"
#include "platform/system/process/Clock.h"
#include "platform/system/text/PathMatch.h"

#include <cstring>

namespace {

// The flag needs no ordering of its own: the thread start and the post order
// everything else, so a plain atomic load at each poll is enough.
bool StopRequested(const SearchJob& job) {
    return job.bStop.load(std::memory_order_relaxed) != 0;
}

// The moment that walk names, a walk that starts at nNow.
std::int64_t MomentOf(const WalkMoment& moment, std::int64_t nNow) {
    return moment.bBack ? nNow - moment.nSeconds : moment.nSeconds;
}

// The bounds of the walk's filter, for a walk that starts at nNow.
FileFilter FilterOf(const WalkOptions& walk, std::int64_t nNow) {
    FileFilter filter;
    if (walk.newerThan.bSet)
        filter.nModifiedFrom = MomentOf(walk.newerThan, nNow);
    if (walk.olderThan.bSet)
        filter.nModifiedBefore = MomentOf(walk.olderThan, nNow);
    filter.nLeastSize = walk.nLeastSize;
    filter.nMostSize = walk.nMostSize;
    return filter;
}

// The name lists of one walk, split into their patterns once, its filter,
// and where it puts what it finds.
struct WalkRules {
    WalkRules(SearchJob& job, TableHashes* pHashes)
        : wildcards(job.walk.szWildCard.c_str()), excludes(job.walk.szExcludeFolders.c_str()),
          bExcludes(!job.walk.szExcludeFolders.empty()), bFilter(job.walk.HasFileFilter()),
          filter(bFilter ? FilterOf(job.walk, WallClockSeconds()) : FileFilter{}),
          listingFilter{wildcards, filter}, tables(job.tables), pHashes(pHashes) {}
    CWildcardList wildcards;
    CWildcardList excludes;
    bool bExcludes;
    bool bFilter;
    FileFilter filter;
    ListingFilter listingFilter;
    SearchTables& tables;
    // With no-repeat: the draw that follows leaves files out by their hashes,
    // made here while each name is at hand (TableHashes.h).
    TableHashes* pHashes;
};

// The name is measured once, for both the match and the copy into the pool.
// A folder appended to the table is queued for listing in the same order.
// nFolder lies below (or is) the root nRoot.
void HandleEntry(SearchJob& job, const WalkRules& rules, CListingQueue& queue,
                 CFolderListing* pListing, std::int32_t nFolder, std::int32_t nRoot,
                 const ListingEntry& entry) {
    const char* pszName = entry.pszName;
    // "." and ".." are hidden names too.
    if (pszName[0] == '.' && (job.walk.bSkipHidden || IsDotOrDotDot(pszName)))
        return;
    std::size_t nLength = std::strlen(pszName);
    if (entry.bFolder) {
        // A folder is never matched, whatever its name.
        if (job.walk.bSubFolder && !(rules.bExcludes && rules.excludes.Matches(pszName, nLength))) {
            SearchTables& tables = rules.tables;
            tables.folderTable.Append(
                TableEntry{nFolder, nRoot, tables.namePool.AddName(pszName, nLength)});
            if (rules.pHashes)
                HashFolderEntry(*rules.pHashes, nFolder, pszName, nLength);
            queue.Queue(static_cast<std::size_t>(nFolder), entry, nLength);
        }
        return;
    }
    if (rules.wildcards.Matches(pszName, nLength)) {
        if (rules.bFilter && !ListedFileKept(pListing, entry, rules.filter)) {
            ++job.dwLeftOut;
            return;
        }
        SearchTables& tables = rules.tables;
        tables.fileTable.Append(
            TableEntry{nFolder, nRoot, tables.namePool.AddName(pszName, nLength)});
        if (rules.pHashes)
            HashFileEntry(*rules.pHashes, nFolder, pszName, nLength);
        job.dwProgress.store(static_cast<DWORD>(tables.fileTable.GetSize()),
                             std::memory_order_relaxed);
    }
}

// Lists one folder into the tables. False when a stop request cut the listing
// short; a folder that cannot be listed is skipped and counts as listed.
bool ListFolder(SearchJob& job, const WalkRules& rules, CListingQueue& queue, std::int32_t nFolder,
                std::string& strPath) {
    BuildFolderPath(rules.tables, nFolder, strPath);
    const std::int32_t nRoot =
        rules.tables.folderTable.GetAt(static_cast<std::size_t>(nFolder)).nRoot;
    ListingEntry entry;
    CFolderListing* pListing = OpenListingInQueue(&queue, strPath.c_str(), &entry);
    if (!pListing)
        return true;
    bool bStopped = false;
    for (;;) {
        HandleEntry(job, rules, queue, pListing, nFolder, nRoot, entry);
        if (!NextListingEntry(pListing, &entry))
            break;
        if (StopRequested(job)) {
            bStopped = true;
            break;
        }
    }
    CloseListing(pListing);
    return !bStopped;
}

// The breadth-first walk: the folder table is the queue, read by index while
// listing appends to it. False when a stop request ended it early.
bool Walk(SearchJob& job, TableHashes* pHashes, std::string& strPath) {
    // The queue's folders are the folder table's, in its order, the roots
    // first, so that each root's device is the one kept to below it. Only a
    // walk below its roots has folders to read ahead. With a filter, the
    // helpers read the status of the files they meet.
    const WalkRules rules(job, pHashes);
    CListingQueue queue(WalkRoots(job.walk), job.walk.bSubFolder ? job.nListingThreads : 1,
                        job.walk.bOneFileSystem != 0,
                        rules.bFilter ? &rules.listingFilter : nullptr);
    const CHashSet* pNoting = nullptr;
    for (DWORD i = 0; i < job.tables.folderTable.GetSize(); ++i) {
        if (StopRequested(job))
            return false;
        if (pHashes && !pNoting &&
            (pNoting = job.pDrawnAhead.load(std::memory_order_acquire)) != nullptr)
            NoteFilesIn(*pHashes, *pNoting);
        if (!ListFolder(job, rules, queue, static_cast<std::int32_t>(i), strPath))
            return false;
    }
    return true;
}

} // namespace

void WalkIntoTables(SearchJob& job) {
    SearchTables& tables = job.tables;
    tables.folderTable.Clear();
    tables.fileTable.Clear();
    tables.namePool.Reset();
    job.dwProgress.store(0, std::memory_order_relaxed);
    job.dwLeftOut = 0;
    const std::vector<std::string_view> roots = WalkRoots(job.walk);
    for (std::size_t n = 0; n < roots.size(); ++n)
        tables.folderTable.Append(
            TableEntry{-1, static_cast<std::int32_t>(n),
                       tables.namePool.AddName(roots[n].data(), roots[n].size())});
    // (Each root is a std::string's text, so its terminator follows it.)
    tables.rootHashes = RootHashes(job.walk);

    std::string strPath;
    TableHashes* pHashes = job.bNoRepeat ? &BeginTableHashes(tables) : nullptr;
    job.bComplete = Walk(job, pHashes, strPath) ? 1 : 0;
    if (pHashes)
        EndTableHashes(tables);
    job.dwFound = static_cast<DWORD>(tables.fileTable.GetSize());
}
