#pragma once
// Worker threads on std::thread. Unlike the first platform's thread object,
// which deletes itself when its thread ends, the caller owns this one: it stays
// joinable until it is destroyed, and its destructor waits for the thread to end,
// so no thread ever outlives its owner.

#include "platform/system/base/KernelHandle.h"
#include "platform/system/base/WinTypes.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using AFX_THREADPROC = UINT (*)(LPVOID);

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 0x102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

class CWinThread {
  public:
    ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Names this thread for WaitForSingleObject; valid while the object lives.
    HANDLE m_hThread;

  private:
    friend std::unique_ptr<CWinThread> AfxBeginThread(AFX_THREADPROC, LPVOID);
    friend DWORD WaitForSingleObject(HANDLE, DWORD);
    CWinThread();
    void Run(AFX_THREADPROC pfnThreadProc, LPVOID pParam);

    std::mutex m_lock;
    std::condition_variable m_finishedSignal;
    bool m_bFinished = false;
    std::thread m_thread;
};

// Starts pfnThreadProc(pParam) on a new thread at once, at normal priority with
// the default stack (there is no priority, stack size, suspended start or
// security to ask for). Null when no thread can be started. The object must not
// be destroyed on its own thread.
std::unique_ptr<CWinThread> AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);

// Waits until the thread's function has returned: WAIT_OBJECT_0; or, unless
// dwMilliseconds is INFINITE, at most that long: WAIT_TIMEOUT when the
// function still runs then. A null handle is WAIT_FAILED. Any number of
// threads may wait on one thread at once.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
