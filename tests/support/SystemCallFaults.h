#pragma once
// Kernel calls that fail on demand. A test program built with SystemCallFaults.cpp
// has its own definitions of the platform's sys:: calls and of pthread_create
// (which every thread start, std::thread's included, goes through); each counts
// its calls and reaches the kernel unless a fault names it.

#include <cstddef>
#include <functional>
#include <string>

namespace faults {

// The nAt-th call (counting from 1) of strCall and the nTimes - 1 calls after it
// fail with nErrno; with bKill the first of them ends the process with SIGKILL
// instead, as a kill -9 at that point would.
struct Injection {
    std::string strCall;
    int nAt = 1;
    int nErrno = 0;
    int nTimes = 1;
    bool bKill = false;
};

// No fault, no calls counted, writes taken whole, no action waiting.
void Reset();
void Inject(const Injection& injection);
// How many times strCall was made since the last Reset.
int Calls(const std::string& strCall);
// The bytes that the reads (sys::read) since the last Reset have read.
std::size_t BytesRead();
// Each write takes at most nBytes, as a pipe or a nearly full disk may.
void LimitWrites(std::size_t nBytes);
// Runs action once, right before the nAt-th call of strCall made from now on
// (counting from 1), whatever thread makes it; the call then goes ahead. The
// action may make calls of its own: a second writer's whole write, say, at a
// chosen point of the first.
void Before(const std::string& strCall, int nAt, std::function<void()> action);

} // namespace faults

// While one lives, every call of pszCall fails with nErrno: for instance
// ("pthread_create", EAGAIN), as when the system refuses a new thread.
class CCallFailure {
  public:
    CCallFailure(const char* pszCall, int nErrno);
    ~CCallFailure();
    CCallFailure(const CCallFailure&) = delete;
    CCallFailure& operator=(const CCallFailure&) = delete;
};
