#pragma once
// Lets a test act at an exact point of a walk: while one of these lives, it
// hears of every listing call that the program makes, on the thread that makes
// it: OpenListing (or OpenListingInQueue) before the folder is opened,
// NextListingEntry after it has yielded (or not), CloseListing after the
// listing is closed. The read-ahead helpers make no such
// calls, so the points are the walk's own. Only a test program linked with velbrina_observe_listing
// (tests/CMakeLists.txt) has it; the product carries nothing of it. One at a time. For the points
// of a walk only: a kernel call that fails is SystemCallFaults.h's.

class CListingObserver {
  public:
    CListingObserver();
    virtual ~CListingObserver();
    CListingObserver(const CListingObserver&) = delete;
    CListingObserver& operator=(const CListingObserver&) = delete;

    // pszFolder: the folder's path as the walk gives it.
    virtual void OnOpenListing(const char* /*pszFolder*/) {}
    virtual void OnNextEntry() {}
    virtual void OnCloseListing() {}
};
