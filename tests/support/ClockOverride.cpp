/*
 * Replaces the monotonic clock with a time held in two atomics, which the overrides write and
 * sys::clock_gettime reads. The overrides form a stack linked through m_pOuter.
 */
#include "support/ClockOverride.h"

#include "platform/system/base/SystemCall.h"

#include <atomic>
#include <time.h>

namespace {

// Atomic, as the clock may be read on any thread while the test sets it.
std::atomic<bool> g_bOverridden{false};
std::atomic<std::uint64_t> g_nOverride{0};
CClockOverride* g_pInnermost = nullptr;

} // namespace

CClockOverride::CClockOverride(std::uint64_t nMilliseconds)
    : m_pOuter(g_pInnermost), m_nMilliseconds(nMilliseconds) {
    g_pInnermost = this;
    // Stored before the flag, so a reader that finds the flag set doesn't get the time from before
    // this override.
    g_nOverride.store(nMilliseconds);
    g_bOverridden.store(true);
}

CClockOverride::~CClockOverride() {
    g_pInnermost = m_pOuter;
    if (m_pOuter)
        g_nOverride.store(m_pOuter->m_nMilliseconds);
    else
        g_bOverridden.store(false);
}

void CClockOverride::Set(std::uint64_t nMilliseconds) {
    m_nMilliseconds = nMilliseconds;
    // An outer override only records its new time; the destructor of the inner one publishes it.
    if (g_pInnermost == this)
        g_nOverride.store(nMilliseconds);
}

namespace sys {

int clock_gettime(clockid_t clock, struct timespec* pTime) {
    if (clock != CLOCK_MONOTONIC || !g_bOverridden.load())
        return ::clock_gettime(clock, pTime);
    const std::uint64_t nMilliseconds = g_nOverride.load();
    pTime->tv_sec = static_cast<time_t>(nMilliseconds / 1000);
    // 1234 ms gives tv_sec 1 and tv_nsec 234000000.
    pTime->tv_nsec = static_cast<long>(nMilliseconds % 1000 * 1000000);
    return 0;
}

} // namespace sys
