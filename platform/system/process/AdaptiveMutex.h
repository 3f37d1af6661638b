#pragma once
// A mutex that, when it finds itself taken, spins for a moment before it
// sleeps (glibc's adaptive kind). For locks held a few hundred nanoseconds at
// a time by many threads: there a plain mutex sends each thread that finds it
// taken to sleep in the kernel and wakes it again, which costs far more CPU
// time than the wait. A Lockable, for std::unique_lock and
// std::condition_variable_any.

#include <pthread.h>

class CAdaptiveMutex {
  public:
    CAdaptiveMutex() {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
        pthread_mutex_init(&m_mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~CAdaptiveMutex() { pthread_mutex_destroy(&m_mutex); }
    CAdaptiveMutex(const CAdaptiveMutex&) = delete;
    CAdaptiveMutex& operator=(const CAdaptiveMutex&) = delete;

    void lock() { pthread_mutex_lock(&m_mutex); }
    bool try_lock() { return pthread_mutex_trylock(&m_mutex) == 0; }
    void unlock() { pthread_mutex_unlock(&m_mutex); }

  private:
    pthread_mutex_t m_mutex;
};
