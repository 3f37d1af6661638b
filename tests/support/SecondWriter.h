#pragma once
// A second writer that starts at a chosen kernel call of the first, as another
// copy of the program saving at that moment would. It runs on a thread of its
// own, and the first writer goes on once the second has finished or has come
// to a lock (its first flock), which it may have to wait for: so the two meet
// at the same point on every run, whether the first holds a lock then or not.
// Needs the test program built with SystemCallFaults.cpp.

#include "support/SystemCallFaults.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class CSecondWriter {
  public:
    // write runs right before the nAt-th call of strCall made from now on.
    CSecondWriter(const std::string& strCall, int nAt, std::function<void()> write)
        : m_write(std::move(write)) {
        faults::Before(strCall, nAt, [this] { Start(); });
    }
    ~CSecondWriter() { Join(); }
    CSecondWriter(const CSecondWriter&) = delete;
    CSecondWriter& operator=(const CSecondWriter&) = delete;

    // Waits for the second write to end; false when it never started.
    bool Join() {
        if (!m_thread.joinable())
            return false;
        m_thread.join();
        return true;
    }

  private:
    void Start() {
        faults::Before("flock", 1, [this] { Reached(); });
        m_thread = std::thread([this] {
            m_write();
            Reached();
        });
        std::unique_lock hold(m_lock);
        m_reached.wait(hold, [this] { return m_bReached; });
    }
    void Reached() {
        std::lock_guard hold(m_lock);
        m_bReached = true;
        m_reached.notify_all();
    }

    std::function<void()> m_write;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_reached;
    bool m_bReached = false;
};
