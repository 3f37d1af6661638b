/*
 * Passes messages between threads in arrival order, under one lock, behind a registered window
 * handle.
 */
#include "platform/system/MessageQueue.h"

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
    // The condition catches messages queued before the wait began, and spurious wake-ups.
    m_arrival.wait(lock, [this] { return !m_messages.empty(); });
    QueuedMessage next = m_messages.front();
    m_messages.pop_front();
    return next;
}
