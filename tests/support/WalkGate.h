#pragma once
// Holds the search worker the moment it opens one chosen folder, until the test
// lets it go. While it is held a search is running for as long as the test
// likes, and a stop raised then meets a walk whose findings are known: every
// folder before the gate has been listed, nothing of the gate's own.

#include "support/ListingObserver.h"

#include <condition_variable>
#include <mutex>
#include <string>

class CWalkGate final : public CListingObserver {
  public:
    // strFolder: the folder's path exactly as the walk builds it. The worker
    // must have ended before the gate goes.
    explicit CWalkGate(std::string strFolder) : m_strFolder(std::move(strFolder)) {}
    ~CWalkGate() override { Release(); }

    // Waits, at most a few seconds, until a walk is held at the folder.
    bool WaitUntilHeld();
    // Lets a held walk go on, and every later one pass.
    void Release();

    void OnOpenListing(const char* pszFolder) override;

  private:
    std::string m_strFolder;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_bHeld = false;
    bool m_bReleased = false;
};
