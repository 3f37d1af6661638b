/*
 * Stands between the program's listing calls and the real ones: each wrapper forwards its
 * arguments and returns the real result unchanged, and tells the registered observer, if there is
 * one, on the way. Constructing an observer registers it in g_pObserver and destroying it clears
 * that pointer, after which the wrappers only forward.
 */
#include "support/ListingObserver.h"

#include "platform/system/listing/Listing.h"

#include <atomic>

namespace {

std::atomic<CListingObserver*> g_pObserver{nullptr};

} // namespace

CListingObserver::CListingObserver() {
    g_pObserver.store(this);
}

CListingObserver::~CListingObserver() {
    g_pObserver.store(nullptr);
}

// The linker's --wrap sends the program's calls here, and the __real_ names to
// the listing layer's own functions.
extern "C" {

HANDLE __real_FindFirstFileA(const char* pszPattern, WIN32_FIND_DATAA* pFindData);
HANDLE __real_FindFirstFileInQueue(CListingQueue* pQueue, const char* pszPattern,
                                   WIN32_FIND_DATAA* pFindData);
BOOL __real_FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* pFindData);
BOOL __real_FindClose(HANDLE hFindFile);

HANDLE __wrap_FindFirstFileA(const char* pszPattern, WIN32_FIND_DATAA* pFindData) {
    // Loaded once, so the null check and the call use the same pointer even if another thread
    // changes the registration between them.
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnFindFirstFile(pszPattern);
    return __real_FindFirstFileA(pszPattern, pFindData);
}

HANDLE __wrap_FindFirstFileInQueue(CListingQueue* pQueue, const char* pszPattern,
                                   WIN32_FIND_DATAA* pFindData) {
    // The observer gets the pattern but not the queue, so it can't tell this call from a plain
    // FindFirstFileA.
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnFindFirstFile(pszPattern);
    return __real_FindFirstFileInQueue(pQueue, pszPattern, pFindData);
}

BOOL __wrap_FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* pFindData) {
    // The result is kept across the hook, which therefore runs after the real call.
    BOOL bNext = __real_FindNextFileA(hFindFile, pFindData);
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnFindNextFile();
    return bNext;
}

BOOL __wrap_FindClose(HANDLE hFindFile) {
    BOOL bClosed = __real_FindClose(hFindFile);
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnFindClose();
    return bClosed;
}
}
