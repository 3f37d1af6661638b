#pragma once
// Whether paths name folders, for a caller that must answer at once even when
// a folder lies on a mount that has stopped answering (a network share gone to
// sleep, a disk that hangs): there a status call does not return, for minutes
// or for good.

#include <string>
#include <vector>

// For each path, whether it names a folder (links followed), as
// GetFileAttributesA tells. Each status is asked on a thread of its own, and a
// path whose answer has not come within nWaitMs (for all of them together)
// counts as no folder. A path whose status is still being asked from an
// earlier call counts as none at once, and is not asked again until that
// answer comes: a mount that hangs holds one thread for each of its paths,
// never one for each call, and holds up only the first call that meets it.
std::vector<bool> FoldersAnswering(const std::vector<std::string>& paths, unsigned nWaitMs);
