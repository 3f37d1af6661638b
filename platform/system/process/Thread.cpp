/*
 * Runs a function on a std::thread and lets other threads wait for its return. Run sets
 * m_bFinished under m_lock and signals; WaitForSingleObject sleeps on that flag, not on the join,
 * which is left to the destructor.
 */
#include "platform/system/process/Thread.h"

#include <chrono>
#include <new>
#include <system_error>

// The handle is the object's own address, which WaitForSingleObject casts back.
CWinThread::CWinThread() : m_hThread(this) {}

CWinThread::~CWinThread() {
    // Not joinable when AfxBeginThread could not start the thread; join would then throw.
    if (m_thread.joinable())
        m_thread.join();
}

void CWinThread::Run(AFX_THREADPROC pfnThreadProc, LPVOID pParam) {
    pfnThreadProc(pParam);
    std::lock_guard lock(m_lock);
    m_bFinished = true;
    m_finishedSignal.notify_all();
}

std::unique_ptr<CWinThread> AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) {
    std::unique_ptr<CWinThread> pThread(new (std::nothrow) CWinThread);
    if (!pThread)
        return nullptr;
    // std::thread reports a refused thread by throwing; here it becomes the null
    // result that callers test for.
    try {
        pThread->m_thread = std::thread(&CWinThread::Run, pThread.get(), pfnThreadProc, pParam);
    } catch (const std::system_error&) {
        return nullptr;
    }
    return pThread;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    if (!hHandle)
        return WAIT_FAILED;
    CWinThread* pThread = static_cast<CWinThread*>(hHandle);
    std::unique_lock lock(pThread->m_lock);
    // Tested before sleeping too, so a thread that finished before the wait began is not missed.
    auto finished = [pThread] { return pThread->m_bFinished; };
    if (dwMilliseconds == INFINITE) {
        pThread->m_finishedSignal.wait(lock, finished);
        return WAIT_OBJECT_0;
    }
    return pThread->m_finishedSignal.wait_for(lock, std::chrono::milliseconds(dwMilliseconds),
                                              finished)
               ? WAIT_OBJECT_0
               : WAIT_TIMEOUT;
}
