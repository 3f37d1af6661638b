#include "engine/SearchJob.h"

namespace {

void Done(const SearchJob& job) {
    if (job.fnDone)
        job.fnDone();
}

} // namespace

UINT SearchWorker(LPVOID pParam) {
    SearchJob& job = *static_cast<SearchJob*>(pParam);
    WalkIntoTables(job);
    // On this thread, not the front end's: a no-repeat draw reads and writes
    // its history, which another program may hold for a while.
    DrawFromTables(job);
    Done(job);
    return 0;
}

UINT DrawWorker(LPVOID pParam) {
    SearchJob& job = *static_cast<SearchJob*>(pParam);
    DrawFromTables(job);
    Done(job);
    return 0;
}

UINT WalkWorker(LPVOID pParam) {
    SearchJob& job = *static_cast<SearchJob*>(pParam);
    WalkIntoTables(job);
    Done(job);
    return 0;
}
