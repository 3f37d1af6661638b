#include "engine/DrawCore.h"

#include "engine/StatusLine.h"
#include "platform/system/process/Clock.h"

#include <utility>

CDrawCore::CDrawCore(DWORD dwSeed) : m_pJob(std::make_unique<SearchJob>()) {
    m_random.Seed(dwSeed);
}

CDrawCore::~CDrawCore() {
    if (!m_bLeftRunning)
        return;
    // The worker may come back from the kernel at any moment and go on with
    // its job: both outlive this object, on purpose.
    static_cast<void>(m_pWorker.release());
    static_cast<void>(m_pJob.release());
}

void CDrawCore::SetDone(std::function<void()> fnDone) {
    m_pJob->fnDone = std::move(fnDone);
}

void CDrawCore::BeginDraw(bool bByFolder, std::optional<double> dFirst) {
    const DWORD dwNow = timeGetTime();
    m_pJob->bStop = 0;
    m_pJob->dwStartTime = dwNow;
    // Before any check, so that every draw takes exactly one number, a
    // refused one included.
    m_pJob->dRandom = dFirst ? *dFirst : m_random.NextFraction();
    m_pJob->bByFolder = bByFolder ? 1 : 0;
    if (bByFolder)
        m_pJob->dInFolder = m_random.NextFraction();
}

DrawStart CDrawCore::StartSearch(const WalkOptions& walk, bool bNoRepeat, AFX_THREADPROC pfnWorker,
                                 const std::function<void(SearchJob&)>& fnBeforeStart) {
    SearchJob& job = *m_pJob;
    job.walk.szFolder = walk.szFolder;
    if (job.walk.szFolder.empty())
        return DrawStart::NoFolder;
    job.walk = walk;
    job.bNoRepeat = bNoRepeat ? 1 : 0;
    job.dwFound = 0;
    job.dwProgress = 0;
    if (fnBeforeStart)
        fnBeforeStart(job);
    m_pWorker = AfxBeginThread(pfnWorker, &job);
    return m_pWorker ? DrawStart::Started : DrawStart::NoThread;
}

DrawStart CDrawCore::Search(const WalkOptions& walk, bool bNoRepeat, bool bByFolder) {
    BeginDraw(bByFolder);
    return StartSearch(walk, bNoRepeat, SearchWorker);
}

DrawStart CDrawCore::Walk(const WalkOptions& walk, bool bNoRepeat, bool bByFolder,
                          std::optional<double> dFirst,
                          const std::function<void(SearchJob&)>& fnBeforeStart) {
    BeginDraw(bByFolder, dFirst);
    return StartSearch(walk, bNoRepeat, WalkWorker, fnBeforeStart);
}

DrawStart CDrawCore::DrawFromLastSearch(bool bNoRepeat, bool bByFolder) {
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
    if (job.fnDone)
        job.fnDone();
    return DrawStart::Started;
}

void CDrawCore::Stop() {
    if (m_pWorker)
        m_pJob->bStop = 1;
}

DrawDone CDrawCore::Finish() {
    // The worker's last act was the completion: this join returns at once.
    Join();
    const SearchJob& job = *m_pJob;
    return DrawDone{job.szResult, BuildDrawStatus(job, timeGetTime())};
}

std::vector<std::string> CDrawCore::DrawSeveral(std::size_t nCount) {
    Join();
    SearchJob& job = *m_pJob;
    // The walk's own numbers come first, in the order it took them.
    std::vector<double> taken{job.dRandom};
    if (job.bByFolder)
        taken.push_back(job.dInFolder);
    std::size_t nTaken = 0;
    std::vector<std::string> drawn;
    DrawSeveralFromTables(
        job, nCount,
        [&] { return nTaken < taken.size() ? taken[nTaken++] : m_random.NextFraction(); }, drawn);
    return drawn;
}

bool CDrawCore::StopAndWait(DWORD dwMilliseconds) {
    if (!m_pWorker)
        return true;
    m_pJob->bStop = 1;
    // The thread object stays valid until it has been waited for, even when
    // the worker has ended and its completion is still on its way.
    if (WaitForSingleObject(m_pWorker->m_hThread, dwMilliseconds) == WAIT_OBJECT_0) {
        m_pWorker.reset();
        return true;
    }
    m_bLeftRunning = true;
    return false;
}
