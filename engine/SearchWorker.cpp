#include "engine/SearchJob.h"
#include "platform/system/messages/WindowHandle.h"

UINT SearchWorker(LPVOID pParam) {
    SearchJob& job = *static_cast<SearchJob*>(pParam);
    WalkIntoTables(job);
    // On this thread, not the window's: a no-repeat draw reads and writes its
    // history, which another program may hold for a while.
    DrawFromTables(job);
    PostMessageA(job.hWndNotify, WM_SEARCH_DONE, 0, 0);
    return 0;
}

UINT DrawWorker(LPVOID pParam) {
    SearchJob& job = *static_cast<SearchJob*>(pParam);
    DrawFromTables(job);
    PostMessageA(job.hWndNotify, WM_SEARCH_DONE, 0, 0);
    return 0;
}
