#pragma once
// Ctrl-C for a command-line program: the first SIGINT raises a stop flag, so
// that the work in hand ends early and still gives its result; a second SIGINT
// ends the process by SIGINT itself, so that a shell or a script around it sees
// death by that signal (a shell reports 130) and stops too. A process that
// started with SIGINT ignored (a background job of a non-interactive shell)
// keeps ignoring it.

#include <atomic>
#include <cstdint>

// Installs the handler on the first call and points it at pStop; a Ctrl-C that
// came before (while no flag was attached) raises pStop at once. Null detaches
// the flag: a first SIGINT then only waits for the next flag, a second still
// ends the process. Detach only once no other thread can run the handler, i.e.
// after the thread that polls the flag has been joined, before the flag goes away.
void StopOnInterrupt(std::atomic<std::uint8_t>* pStop);
