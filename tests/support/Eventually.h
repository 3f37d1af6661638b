#pragma once
// Waits for a condition while the event loop runs, and fails the GoogleTest
// test when it never holds. Qt's QTRY_ macros report to a Qt Test run only:
// inside a GoogleTest test a condition that never held returned from the
// test as a pass.

#include <QTest>
#include <gtest/gtest.h>

// Qt's own bound for its QTRY_ macros.
inline constexpr int kEventuallyMilliseconds = 5000;

template <typename Condition> bool Eventually(Condition condition) {
    return QTest::qWaitFor(condition, kEventuallyMilliseconds);
}

#define EXPECT_EVENTUALLY(condition)                                                               \
    EXPECT_TRUE(Eventually([&] { return static_cast<bool>(condition); }))                          \
        << "never held: " #condition

// Waits until the two are equal, then compares them, so that a failure shows
// both values as they were at the end of the wait.
#define EXPECT_EVENTUALLY_EQ(actual, expected)                                                     \
    do {                                                                                           \
        static_cast<void>(Eventually([&] { return (actual) == (expected); }));                     \
        EXPECT_EQ(actual, expected);                                                               \
    } while (0)
