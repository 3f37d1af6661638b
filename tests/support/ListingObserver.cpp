/*
 * Passes the program's listing calls by one process-wide observer pointer: building an observer
 * publishes it, and each wrapper loads it, tells the observer if there is one, and hands on the
 * call's arguments and result unchanged.
 */
#include "support/ListingObserver.h"

#include "platform/system/listing/Listing.h"

#include <atomic>

namespace {

// Atomic, since a walk may load it on another thread than the test's. Loading does not keep the
// observer alive: it must outlive the calls that use it.
std::atomic<CListingObserver*> g_pObserver{nullptr};

} // namespace

CListingObserver::CListingObserver() {
    g_pObserver.store(this);
}

CListingObserver::~CListingObserver() {
    // Stores null, not an earlier observer, so observers cannot nest.
    g_pObserver.store(nullptr);
}

// The linker's --wrap sends the program's calls here, and the __real_ names to
// the listing layer's own functions.
extern "C" {

CFolderListing* __real_OpenListing(const char* pszFolder, ListingEntry* pEntry);
CFolderListing* __real_OpenListingInQueue(CListingQueue* pQueue, const char* pszFolder,
                                          ListingEntry* pEntry);
bool __real_NextListingEntry(CFolderListing* pListing, ListingEntry* pEntry);
void __real_CloseListing(CFolderListing* pListing);

CFolderListing* __wrap_OpenListing(const char* pszFolder, ListingEntry* pEntry) {
    // One load serves both the null check and the call.
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnOpenListing(pszFolder);
    return __real_OpenListing(pszFolder, pEntry);
}

CFolderListing* __wrap_OpenListingInQueue(CListingQueue* pQueue, const char* pszFolder,
                                          ListingEntry* pEntry) {
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnOpenListing(pszFolder);
    return __real_OpenListingInQueue(pQueue, pszFolder, pEntry);
}

bool __wrap_NextListingEntry(CFolderListing* pListing, ListingEntry* pEntry) {
    // Kept so that the hook runs after a false result too.
    bool bNext = __real_NextListingEntry(pListing, pEntry);
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnNextEntry();
    return bNext;
}

void __wrap_CloseListing(CFolderListing* pListing) {
    __real_CloseListing(pListing);
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnCloseListing();
}
}
