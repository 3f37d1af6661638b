#pragma once
// A receiver of posted messages without a window, for a test that has no
// event loop: it registers a handle of its own, and its owner takes the
// messages posted to it one at a time, in posting order.

#include "platform/system/messages/WindowHandle.h"

#include <condition_variable>
#include <deque>
#include <mutex>

struct QueuedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CMessageQueue final : public CMessageTarget {
  public:
    CMessageQueue();
    // Releases the handle first: posts that come later are dropped.
    ~CMessageQueue() override;
    CMessageQueue(const CMessageQueue&) = delete;
    CMessageQueue& operator=(const CMessageQueue&) = delete;

    // The handle to post to.
    HWND Handle() const { return m_hWnd; }

    void QueueMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Takes the oldest message, waiting for one as long as it takes. What the
    // poster wrote before posting is visible to the caller afterwards.
    QueuedMessage WaitMessage();
    // The same, waiting at most dwMilliseconds: false when none came by then.
    bool WaitMessageFor(DWORD dwMilliseconds, QueuedMessage& message);

  private:
    std::mutex m_lock;
    std::condition_variable m_arrival;
    std::deque<QueuedMessage> m_messages;
    HWND m_hWnd;
};
