/*
 * Reads the monotonic clock in milliseconds, unless a live override, linked through g_pInnermost,
 * has put its value in g_dwOverride.
 */
#include "platform/system/Clock.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<bool> g_bOverridden{false};
std::atomic<DWORD> g_dwOverride{0};
CClockOverride* g_pInnermost = nullptr;

} // namespace

DWORD timeGetTime() {
    if (g_bOverridden.load(std::memory_order_relaxed))
        return g_dwOverride.load(std::memory_order_relaxed);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits: 4294967297 ms reads as 1.
    return static_cast<DWORD>(ms);
}

CClockOverride::CClockOverride(DWORD dwTime) : m_pOuter(g_pInnermost), m_dwTime(dwTime) {
    g_pInnermost = this;
    g_dwOverride.store(dwTime);
    g_bOverridden.store(true);
}

CClockOverride::~CClockOverride() {
    // Restores the enclosing override, so overrides must end in reverse order.
    g_pInnermost = m_pOuter;
    if (m_pOuter)
        g_dwOverride.store(m_pOuter->m_dwTime);
    else
        g_bOverridden.store(false);
}

void CClockOverride::Set(DWORD dwTime) {
    m_dwTime = dwTime;
    // An outer override's new value waits until the inner one ends.
    if (g_pInnermost == this)
        g_dwOverride.store(dwTime);
}
