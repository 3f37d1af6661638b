#pragma once
// What this process knows of the round of the search it last drew from
// without repeats: the history as it last read or wrote it, and which of the
// tables' files that leaves out. A draw from the same tables for the same
// search (the window's search lock) reads only what others added to the
// history meanwhile and marks the files again only when that changed the
// search's draws; a draw after a walk takes the files that the walk noted
// (ReadHistoryAhead). It is kept with the job (SearchJob::pKnownRound), and
// one thread at a time uses it, as the tables.

#include "engine/DrawHistory.h"
#include "engine/DrawnEntries.h"
#include "engine/SearchJob.h"

// The history of the job's search, whose key is nKey (SearchHistoryKey),
// loaded under its lock (CDrawHistory::Load), and the files that its round
// leaves out, marked in drawn (empty before).
CDrawHistory& BeginKnownRound(SearchJob& job, std::uint64_t nKey, CDrawnEntries& drawn);
// After the draw and the history's Save: unlocks the history and keeps drawn
// for the next draw when bRound, that is when it marks exactly the files of
// the history's round (none that the draw drew before a new round began).
void EndKnownRound(SearchJob& job, CDrawnEntries&& drawn, bool bRound);
