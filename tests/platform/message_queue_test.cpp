/*
 * Checks that messages posted to a queue's handle arrive in order across threads, and that a
 * handle whose queue is gone takes none.
 */
#include "support/MessageQueue.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

TEST(message_queue_test, posts_from_another_thread_arrive_in_order_with_what_was_written_before) {
    CMessageQueue queue;
    std::string strWritten;
    std::thread poster([&] {
        for (UINT i = 0; i < 100; ++i)
            EXPECT_EQ(PostMessageA(queue.Handle(), 0x8000 + i, i, -static_cast<LPARAM>(i)), TRUE);
        // No lock guards this string: it is written before the post of 0x9000 and read after that
        // message arrives, so the queue itself must order the two threads.
        strWritten = "written before the last post";
        PostMessageA(queue.Handle(), 0x9000, 0, 0);
    });
    for (UINT i = 0; i < 100; ++i) {
        QueuedMessage message = queue.WaitMessage();
        EXPECT_EQ(message.message, 0x8000 + i);
        EXPECT_EQ(message.wParam, i);
        EXPECT_EQ(message.lParam, -static_cast<LPARAM>(i));
    }
    EXPECT_EQ(queue.WaitMessage().message, 0x9000u);
    EXPECT_EQ(strWritten, "written before the last post");
    poster.join();
}

TEST(message_queue_test, posts_to_a_queue_that_is_gone_are_dropped) {
    HWND hWnd;
    {
        CMessageQueue queue;
        hWnd = queue.Handle();
        EXPECT_EQ(TargetFromHandle(hWnd), &queue);
    }
    EXPECT_EQ(PostMessageA(hWnd, 0x8001, 0, 0), FALSE);
    // A reused handle would let late posts meant for the old queue reach this one.
    CMessageQueue later;
    EXPECT_NE(later.Handle(), hWnd);
}

} // namespace
