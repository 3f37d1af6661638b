#pragma once
// Whether paths name folders, for a caller that must answer at once even when
// a folder lies on a mount that has stopped answering (a network share gone to
// sleep, a disk that hangs): there a status call does not return, for minutes
// or for good.

#include <string>
#include <vector>

// For each path, whether it names a folder (links followed), as
// GetFileAttributesA tells. Each call asks every path afresh, each on a thread
// of its own, and waits up to nWaitMs (for all of them together) for the
// answers; a path still being asked from an earlier call is not asked again,
// and not waited for: a mount that hangs holds one thread for each of its
// paths, never one for each call, and holds up only the first call that
// meets it.
//
// A path whose fresh answer has not come within the wait (a busy machine may
// not run the thread for several milliseconds) has the last answer that came
// for it, while that answer is recent and the check now being made has not
// been pending for long; otherwise it counts as no folder. A check pending
// for a second is a hang, and a path gone is no folder as soon as its fresh
// answer says so.
std::vector<bool> FoldersAnswering(const std::vector<std::string>& paths, unsigned nWaitMs);
