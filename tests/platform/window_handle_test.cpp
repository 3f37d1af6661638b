/*
 * Checks how messages reach a QWidget through the handle that a CWidgetHandle gives it. Posted
 * messages wait for the Qt event loop, so tests call processEvents() before they judge delivery,
 * while a sent message runs the handle's procedure and returns its result directly. A handle is
 * good only while its CWidgetHandle lives; inner scopes end one early to obtain a stale value.
 */
#include "platform/window/WidgetHandle.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(window_handle_test, posts_from_another_thread_arrive_in_order_on_the_window_thread) {
    TestApplication();
    QWidget widget;
    std::vector<UINT> seen;
    std::thread::id deliveredOn;
    CWidgetHandle handle(&widget, [&](UINT msg, WPARAM wParam, LPARAM lParam) {
        EXPECT_EQ(wParam, 0u);
        EXPECT_EQ(lParam, 7);
        seen.push_back(msg);
        deliveredOn = std::this_thread::get_id();
    });
    std::thread poster([&] {
        for (UINT msg = 0x8001; msg < 0x8011; ++msg)
            EXPECT_TRUE(PostMessageA(handle.Handle(), msg, 0, 7));
    });
    // Joining first means all posts are made before seen is read, and nothing has pumped events
    // yet.
    poster.join();
    EXPECT_TRUE(seen.empty()) << "a post must only queue";
    QCoreApplication::processEvents();
    // 0x8001 up to but not including 0x8011 makes 16 messages; the assertion also guards the
    // indexing below.
    ASSERT_EQ(seen.size(), 16u);
    for (UINT i = 0; i < 16; ++i)
        EXPECT_EQ(seen[i], 0x8001 + i);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_EQ(WidgetFromHandle(handle.Handle()), &widget);
}

TEST(window_handle_test, messages_for_a_window_that_is_gone_are_dropped) {
    TestApplication();
    // The widget outlives the inner handle, so it is the end of the handle that must drop the
    // queued message.
    QWidget widget;
    int delivered = 0;
    HWND stale;
    {
        CWidgetHandle handle(&widget, [&](UINT, WPARAM, LPARAM) { ++delivered; });
        stale = handle.Handle();
        EXPECT_TRUE(PostMessageA(stale, 0x8001, 0, 0)); // queued, then the window goes
    }
    EXPECT_FALSE(PostMessageA(stale, 0x8001, 0, 0));
    EXPECT_EQ(WidgetFromHandle(stale), nullptr);
    // Gives the message queued before the handle ended its chance to arrive.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);

    // A later window never inherits the old handle.
    CWidgetHandle next(&widget, [&](UINT, WPARAM, LPARAM) { ++delivered; });
    EXPECT_NE(next.Handle(), stale);
}

TEST(window_handle_test, a_sent_message_is_handled_at_once_by_the_procedure_of_its_handle) {
    TestApplication();
    QWidget widget;
    std::vector<UINT> posted, sent;
    CWidgetHandle handle(
        &widget, [&](UINT msg, WPARAM, LPARAM) { posted.push_back(msg); },
        [&](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            sent.push_back(msg);
            return static_cast<LRESULT>(wParam) + lParam;
        });
    // A second handle on the same widget, with no procedure for sent messages.
    CWidgetHandle withoutProcedure(&widget,
                                   [&](UINT msg, WPARAM, LPARAM) { posted.push_back(msg); });
    HWND stale;
    {
        CWidgetHandle gone(&widget, [](UINT, WPARAM, LPARAM) {});
        stale = gone.Handle();
    }
    // The procedure adds its two parameters, so 40 and 2 must come back as 42.
    EXPECT_EQ(SendMessageA(handle.Handle(), 0x8001, 40, 2), 42);
    EXPECT_EQ(sent, std::vector<UINT>{0x8001});
    EXPECT_EQ(SendMessageA(withoutProcedure.Handle(), 0x8002, 40, 2), 0);
    EXPECT_EQ(SendMessageA(stale, 0x8003, 40, 2), 0);
    // Still one: the sends to the other two handles did not reach this handle's procedure.
    EXPECT_EQ(sent.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted.empty()) << "a sent message is never also queued";
}

} // namespace
