#include "ui/DrawController.h"

#include "engine/StatusLine.h"
#include "platform/system/messages/WindowHandle.h"
#include "platform/system/process/Clock.h"

#include <utility>

CDrawController::CDrawController(DWORD dwSeed) : m_pJob(std::make_unique<SearchJob>()) {
    m_random.Seed(dwSeed);
}

CDrawController::~CDrawController() {
    if (!m_bLeftRunning)
        return;
    // The worker may come back from the kernel at any moment and go on with
    // its job: both outlive this object, on purpose.
    static_cast<void>(m_pWorker.release());
    static_cast<void>(m_pJob.release());
}

void CDrawController::SetNotifyWindow(HWND hWnd) {
    m_hWndNotify = hWnd;
    // The worker's completion reaches the window through its queue, which
    // also hands the job's results over to the window's thread.
    m_pJob->fnDone = [hWnd] { PostMessageA(hWnd, WM_SEARCH_DONE, 0, 0); };
}

void CDrawController::BeginDraw(bool bByFolder) {
    const DWORD dwNow = timeGetTime();
    m_pJob->bStop = 0;
    m_pJob->dwStartTime = dwNow;
    // Before any check, so that every draw takes exactly one number, a
    // refused one included.
    m_pJob->dRandom = m_random.NextFraction();
    m_pJob->bByFolder = bByFolder ? 1 : 0;
    if (bByFolder)
        m_pJob->dInFolder = m_random.NextFraction();
}

DrawStart CDrawController::Search(const WalkOptions& walk, bool bNoRepeat, bool bByFolder) {
    BeginDraw(bByFolder);
    SearchJob& job = *m_pJob;
    job.walk.szFolder = walk.szFolder;
    if (job.walk.szFolder.empty())
        return DrawStart::NoFolder;
    job.walk = walk;
    job.bNoRepeat = bNoRepeat ? 1 : 0;
    job.dwFound = 0;
    job.dwProgress = 0;
    m_pWorker = AfxBeginThread(SearchWorker, &job);
    return m_pWorker ? DrawStart::Started : DrawStart::NoThread;
}

DrawStart CDrawController::DrawFromLastSearch(bool bNoRepeat, bool bByFolder) {
    BeginDraw(bByFolder);
    SearchJob& job = *m_pJob;
    // The walk's options stay those the tables were made with; whether this
    // draw repeats none is the caller's choice now.
    job.bNoRepeat = bNoRepeat ? 1 : 0;
    if (job.bNoRepeat) {
        // The history's lock may be another program's for a while: the draw
        // waits on a thread of its own, which Stop and the close end as they
        // end a walk.
        m_pWorker = AfxBeginThread(DrawWorker, &job);
        if (m_pWorker)
            return DrawStart::Started;
    }
    // No worker runs now, so the tables are this thread's to read.
    DrawFromTables(job);
    PostMessageA(m_hWndNotify, WM_SEARCH_DONE, 0, 0);
    return DrawStart::Started;
}

void CDrawController::Stop() {
    if (m_pWorker)
        m_pJob->bStop = 1;
}

DrawDone CDrawController::Finish() {
    // The worker posts as its last act, so this join returns at once.
    m_pWorker.reset();
    const SearchJob& job = *m_pJob;
    DrawDone done{job.szResult, BuildDrawStatus(job, timeGetTime())};
    if (!done.strPath.empty()) {
        if (m_draws.size() == MOST_KEPT_DRAWS)
            m_draws.erase(m_draws.begin());
        m_draws.push_back(done.strPath);
        m_nShown = m_draws.size() - 1;
    } else {
        m_nShown = m_draws.size();
    }
    return done;
}

bool CDrawController::ShowPrevious() {
    return m_nShown > 0 && ShowDraw(m_nShown - 1);
}

bool CDrawController::ShowNext() {
    return ShowDraw(m_nShown + 1);
}

bool CDrawController::ShowDraw(std::size_t nIndex) {
    if (m_pWorker || nIndex >= m_draws.size())
        return false;
    m_nShown = nIndex;
    return true;
}

bool CDrawController::StopAndWait(DWORD dwMilliseconds) {
    if (!m_pWorker)
        return true;
    m_pJob->bStop = 1;
    // The thread object stays valid until it has been waited for, even when
    // the worker has ended and its notice is still queued.
    if (WaitForSingleObject(m_pWorker->m_hThread, dwMilliseconds) == WAIT_OBJECT_0) {
        m_pWorker.reset();
        return true;
    }
    m_bLeftRunning = true;
    return false;
}
