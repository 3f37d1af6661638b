/*
 * Checks timeGetTime against the system's monotonic clock, by taking a reading between two of the
 * test's own, and then checks that an override replaces the clock, nests, and gives it back when
 * its scope ends.
 */
#include "platform/system/process/Clock.h"
#include "support/ClockOverride.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

DWORD MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Multiplied in 64 bits and only then cut to 32, so it wraps just as a DWORD counter does.
    return static_cast<DWORD>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                              now.tv_nsec / 1000000);
}

TEST(clock_test, reads_the_monotonic_clock_in_milliseconds) {
    DWORD dwBefore = MonotonicMilliseconds();
    DWORD dwNow = timeGetTime();
    DWORD dwAfter = MonotonicMilliseconds();
    // Differences in 32 bits, so that a wrap in between changes nothing.
    EXPECT_LE(static_cast<DWORD>(dwNow - dwBefore), static_cast<DWORD>(dwAfter - dwBefore));
}

TEST(clock_test, override_fixes_the_reading_until_it_ends) {
    {
        CClockOverride clock(0xFFFFFFF0);
        EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
        // 50 days after the system's start: the milliseconds wrap in 32 bits.
        clock.Set(0x100000000 + 35);
        EXPECT_EQ(timeGetTime(), 35u);
        clock.Set(35);
        EXPECT_EQ(timeGetTime(), 35u);
        {
            CClockOverride inner(7);
            EXPECT_EQ(timeGetTime(), 7u);
            clock.Set(36); // the inner one still wins
            EXPECT_EQ(timeGetTime(), 7u);
        }
        // The outer override took the 36 while it was hidden, and shows it now that the inner one
        // is gone.
        EXPECT_EQ(timeGetTime(), 36u);
    }
    DWORD dwBefore = MonotonicMilliseconds();
    DWORD dwNow = timeGetTime();
    DWORD dwAfter = MonotonicMilliseconds();
    EXPECT_LE(static_cast<DWORD>(dwNow - dwBefore), static_cast<DWORD>(dwAfter - dwBefore));
}

} // namespace
