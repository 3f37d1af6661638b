/*
 * Hands posted messages from any posting thread to the waiting one through a deque guarded by
 * m_lock.
 */
#include "support/MessageQueue.h"

#include <chrono>

CMessageQueue::CMessageQueue() : m_hWnd(RegisterWindowHandle(this)) {}

CMessageQueue::~CMessageQueue() {
    ReleaseWindowHandle(m_hWnd);
}

void CMessageQueue::QueueMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(m_lock);
    m_messages.push_back(QueuedMessage{message, wParam, lParam});
    m_arrival.notify_one();
}

QueuedMessage CMessageQueue::WaitMessage() {
    std::unique_lock lock(m_lock);
    // The predicate is tested before sleeping, so a message queued earlier is taken at once, and a
    // spurious wakeup goes back to waiting.
    m_arrival.wait(lock, [this] { return !m_messages.empty(); });
    QueuedMessage next = m_messages.front();
    m_messages.pop_front();
    return next;
}

bool CMessageQueue::WaitMessageFor(DWORD dwMilliseconds, QueuedMessage& message) {
    std::unique_lock lock(m_lock);
    // With 0 milliseconds this is a poll; on a timeout the caller's message stays untouched.
    if (!m_arrival.wait_for(lock, std::chrono::milliseconds(dwMilliseconds),
                            [this] { return !m_messages.empty(); }))
        return false;
    message = m_messages.front();
    m_messages.pop_front();
    return true;
}
