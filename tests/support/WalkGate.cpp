/*
 * Two flags under one mutex hand control back and forth between the walking thread and the test.
 */
#include "support/WalkGate.h"

#include <chrono>

bool CWalkGate::WaitUntilHeld() {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_bHeld; });
}

void CWalkGate::Release() {
    std::lock_guard lock(m_lock);
    m_bReleased = true;
    m_changed.notify_all();
}

void CWalkGate::OnOpenListing(const char* pszFolder) {
    if (m_strFolder != pszFolder)
        return;
    std::unique_lock lock(m_lock);
    m_bHeld = true;
    m_changed.notify_all();
    // Waiting gives up the mutex, without which Release could never set the flag.
    m_changed.wait(lock, [this] { return m_bReleased; });
}
