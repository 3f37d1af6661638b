#include "platform/system/messages/WindowHandle.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace {

// One lock guards the table and every queueing through it, so that releasing a
// handle cannot race a post that already found its target.
std::mutex g_handleLock;
std::unordered_map<HWND, CMessageTarget*>& HandleTable() {
    static std::unordered_map<HWND, CMessageTarget*> table;
    return table;
}
std::uintptr_t g_nextHandle = 0x10;

} // namespace

HWND RegisterWindowHandle(CMessageTarget* target) {
    std::lock_guard lock(g_handleLock);
    // Handles are never reused, so a stale one can never reach a newer window.
    HWND hWnd = reinterpret_cast<HWND>(g_nextHandle);
    g_nextHandle += 0x10;
    HandleTable()[hWnd] = target;
    return hWnd;
}

void ReleaseWindowHandle(HWND hWnd) {
    std::lock_guard lock(g_handleLock);
    HandleTable().erase(hWnd);
}

CMessageTarget* TargetFromHandle(HWND hWnd) {
    std::lock_guard lock(g_handleLock);
    auto it = HandleTable().find(hWnd);
    return it == HandleTable().end() ? nullptr : it->second;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // Not under the lock: the procedure may post, send or release handles itself.
    CMessageTarget* target = TargetFromHandle(hWnd);
    return target ? target->ProcessMessage(Msg, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(g_handleLock);
    auto it = HandleTable().find(hWnd);
    if (it == HandleTable().end())
        return FALSE;
    it->second->QueueMessage(Msg, wParam, lParam);
    return TRUE;
}
