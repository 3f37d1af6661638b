/*
 * Blocks the calling thread, or hands the wait to the override that a global pointer names;
 * constructing an override moves that pointer and destroying it moves it back.
 */
#include "platform/system/Sleep.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<CSleepOverride*> g_pSleepOverride{nullptr};

} // namespace

void Sleep(DWORD dwMilliseconds) {
    if (CSleepOverride* pOverride = g_pSleepOverride.load()) {
        pOverride->m_onSleep(dwMilliseconds);
        return;
    }
    // sleep_for resumes after a signal until the whole time has passed.
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

CSleepOverride::CSleepOverride(std::function<void(DWORD)> onSleep)
    : m_pOuter(g_pSleepOverride.load()), m_onSleep(std::move(onSleep)) {
    g_pSleepOverride.store(this);
}

// Overrides must end in the reverse order of their creation, or the pointer could be left naming a
// destroyed one.
CSleepOverride::~CSleepOverride() {
    g_pSleepOverride.store(m_pOuter);
}
