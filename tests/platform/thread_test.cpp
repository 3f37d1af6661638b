/*
 * Starts threads through AfxBeginThread with a worker that blocks until the test releases it, so
 * the states before and after its end are checked without sleeps. Work is declared before the
 * thread's owner and so outlives it. The release must come before the owner is destroyed, because
 * that waits for the worker.
 */
#include "platform/system/process/Thread.h"
#include "support/SystemCallFaults.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct Work {
    std::promise<void> release;
    // Initialised from release, so it must stay declared after it.
    std::shared_future<void> released{release.get_future().share()};
    std::atomic<std::thread::id> ranOn{};
    std::atomic<int> nDone{0};
};

UINT WaitThenFinish(LPVOID pParam) {
    Work& work = *static_cast<Work*>(pParam);
    work.ranOn = std::this_thread::get_id();
    work.released.wait();
    // Counted only after the wait: 0 means the worker is still held or never ran.
    ++work.nDone;
    return 0;
}

TEST(thread_test, runs_the_function_on_its_own_thread_and_waits_for_its_end) {
    Work work;
    std::unique_ptr<CWinThread> pThread = AfxBeginThread(WaitThenFinish, &work);
    ASSERT_NE(pThread, nullptr);
    EXPECT_EQ(work.nDone, 0);
    // A timeout of 0 only polls, while 1 waits briefly; both must report a running thread.
    EXPECT_EQ(WaitForSingleObject(pThread->m_hThread, 0), WAIT_TIMEOUT) << "still running";
    EXPECT_EQ(WaitForSingleObject(pThread->m_hThread, 1), WAIT_TIMEOUT) << "still running";
    work.release.set_value();
    EXPECT_EQ(WaitForSingleObject(pThread->m_hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(work.nDone, 1);
    EXPECT_NE(work.ranOn.load(), std::this_thread::get_id());
    // Waiting again on an ended thread returns at once.
    EXPECT_EQ(WaitForSingleObject(pThread->m_hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(pThread->m_hThread, 0), WAIT_OBJECT_0);
}

TEST(thread_test, destroying_the_owner_waits_for_the_thread) {
    Work work;
    std::unique_ptr<CWinThread> pThread = AfxBeginThread(WaitThenFinish, &work);
    ASSERT_NE(pThread, nullptr);
    work.release.set_value();
    // If this did not wait, the count could still be 0 and the worker could touch Work after its
    // end.
    pThread.reset();
    EXPECT_EQ(work.nDone, 1);
}

TEST(thread_test, many_waiters_on_one_thread) {
    Work work;
    std::unique_ptr<CWinThread> pThread = AfxBeginThread(WaitThenFinish, &work);
    ASSERT_NE(pThread, nullptr);
    std::atomic<int> nWoken{0};
    std::thread first(
        [&] { nWoken += WaitForSingleObject(pThread->m_hThread, INFINITE) == WAIT_OBJECT_0; });
    std::thread second(
        [&] { nWoken += WaitForSingleObject(pThread->m_hThread, INFINITE) == WAIT_OBJECT_0; });
    // Either waiter may arrive before or after this; both must see the thread's end.
    work.release.set_value();
    first.join();
    second.join();
    EXPECT_EQ(nWoken, 2);
}

TEST(thread_test, a_start_that_fails_gives_null_and_runs_nothing) {
    Work work;
    {
        // The injected failure is confined to this block, so the later start succeeds.
        CCallFailure failure("pthread_create", EAGAIN);
        EXPECT_EQ(AfxBeginThread(WaitThenFinish, &work), nullptr);
    }
    // Released before the second start, so that worker passes straight through. A final count of
    // 1, not 2, shows that the failed start ran nothing.
    work.release.set_value();
    std::unique_ptr<CWinThread> pThread = AfxBeginThread(WaitThenFinish, &work);
    ASSERT_NE(pThread, nullptr) << "starts work again once the failure is over";
    pThread.reset();
    EXPECT_EQ(work.nDone, 1);
    EXPECT_EQ(WaitForSingleObject(nullptr, INFINITE), WAIT_FAILED);
}

} // namespace
