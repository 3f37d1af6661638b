#include "engine/KnownRound.h"

#include "engine/HashSet.h"
#include "engine/SearchKey.h"
#include "engine/SearchTables.h"
#include "engine/TableHashes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct KnownRound {
    explicit KnownRound(SearchTables& tables) : drawn(tables) {}

    // The search's key, and its history.
    std::uint64_t nKey = 0;
    std::optional<CDrawHistory> history;
    // The drawn files' hashes offered to a walk, and the stamp of the
    // search's draws they were made from.
    std::optional<CHashSet> ahead;
    std::uint64_t nAheadStamp = 0;
    // With bDrawn, the files left out for the draws of nStamp, in the tables
    // of nGeneration.
    CDrawnEntries drawn;
    bool bDrawn = false;
    std::uint64_t nStamp = 0;
    std::uint64_t nGeneration = 0;
};

namespace {

// The job's known round of the search nKey, begun afresh when it was another
// search's or history's.
KnownRound& RoundOf(SearchJob& job, std::uint64_t nKey) {
    if (!job.pKnownRound)
        job.pKnownRound = std::make_shared<KnownRound>(job.tables);
    KnownRound& known = *job.pKnownRound;
    std::string strPath = HistoryPathOf(job);
    if (!known.history || known.history->Path() != strPath || known.nKey != nKey) {
        known.history.emplace(std::move(strPath));
        known.nKey = nKey;
        known.ahead.reset();
        known.drawn.Clear();
        known.bDrawn = false;
    }
    return known;
}

} // namespace

void ReadHistoryAhead(SearchJob& job) {
    KnownRound& known = RoundOf(job, SearchHistoryKey(job.walk));
    known.history->ReadAhead();
    known.nAheadStamp = known.history->StampOf(known.nKey);
    known.ahead.emplace(known.history->Drawn(known.nKey));
    job.pDrawnAhead.store(&*known.ahead, std::memory_order_release);
}

CDrawHistory& BeginKnownRound(SearchJob& job, std::uint64_t nKey, CDrawnEntries& drawn) {
    KnownRound& known = RoundOf(job, nKey);
    CDrawHistory& history = *known.history;
    history.Load(&job.bStop);
    const std::uint64_t nStamp = history.StampOf(known.nKey);
    // Equal stamps: the search's draws are those the marks were made from.
    std::vector<std::uint64_t> noted;
    const bool bNoted = known.ahead && TakeFilesNotedIn(job.tables, *known.ahead, noted);
    if (known.ahead && nStamp == known.nAheadStamp) {
        // Unless the walk ended before the hashes reached it, it noted the files.
        if (bNoted)
            drawn.MarkBits(noted);
        else
            drawn.MarkHashes(*known.ahead);
    } else if (known.bDrawn && nStamp == known.nStamp &&
               known.nGeneration == job.tables.fileTable.GetGeneration()) {
        drawn = std::move(known.drawn);
    } else if (const std::vector<std::uint64_t>& hashes = history.Drawn(known.nKey);
               !hashes.empty()) {
        drawn.MarkHashes(CHashSet(hashes));
    }
    // The walk that had them has ended.
    job.pDrawnAhead.store(nullptr, std::memory_order_relaxed);
    known.ahead.reset();
    known.drawn.Clear();
    known.bDrawn = false;
    return history;
}

void EndKnownRound(SearchJob& job, CDrawnEntries&& drawn, bool bRound) {
    KnownRound& known = *job.pKnownRound;
    known.history->Unlock();
    known.drawn = std::move(drawn);
    known.bDrawn = bRound;
    known.nStamp = known.history->StampOf(known.nKey);
    known.nGeneration = job.tables.fileTable.GetGeneration();
}
