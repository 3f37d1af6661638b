#include "engine/DrawHistory.h"
#include "engine/DrawnEntries.h"
#include "engine/FolderDraws.h"
#include "engine/KnownRound.h"
#include "engine/SearchJob.h"
#include "engine/SearchKey.h"
#include "engine/SearchTables.h"

#include <optional>

namespace {

// The plain pick: the file that dRandom, in [0, 1), draws from the tables,
// which hold at least one.
void BuildDrawnPath(const SearchTables& tables, double dRandom, std::string& strPath) {
    // The product in double precision, truncated toward zero; below the count
    // because dRandom is below 1.
    BuildFilePath(
        tables, static_cast<std::size_t>(static_cast<double>(tables.fileTable.GetSize()) * dRandom),
        strPath);
}

} // namespace

void DrawFromTables(SearchJob& job) {
    job.szResult.clear();
    if (job.tables.fileTable.GetSize() == 0)
        return;
    if (!job.bNoRepeat && !job.bByFolder) {
        BuildDrawnPath(job.tables, job.dRandom, job.szResult);
        return;
    }
    std::vector<std::string> drawn;
    bool bFirst = true;
    DrawSeveralFromTables(
        job, 1,
        [&] {
            const double dNext = bFirst ? job.dRandom : job.dInFolder;
            bFirst = false;
            return dNext;
        },
        drawn);
    job.szResult = std::move(drawn[0]);
}

void DrawSeveralFromTables(SearchJob& job, std::size_t nCount,
                           const std::function<double()>& nextFraction,
                           std::vector<std::string>& paths) {
    paths.clear();
    job.dwRemaining = 0;
    job.bNewRound = 0;
    job.bHistorySaved = 1;
    job.szHistorySetAside.clear();
    job.historyFolder = FolderTrust::Private;
    const SearchTables& tables = job.tables;
    if (tables.fileTable.GetSize() == 0)
        return;
    CDrawHistory* history = nullptr;
    const std::uint64_t nKey = job.bNoRepeat ? SearchHistoryKey(job.walk) : 0;
    // Left out: the history's files and this call's, the latter also by index.
    CDrawnEntries drawn(job.tables);
    std::vector<std::size_t> thisCall;
    // This call's files drawn before its new round belong to the round before:
    // left out here, yet still to be drawn in the round that goes on.
    std::size_t nBeforeRound = 0;
    if (job.bNoRepeat) {
        // A history that cannot be read is empty and its Save refuses: the
        // draw stands, and bHistorySaved tells that the history was not kept.
        // The wait for the lock ends with a stop, as the walk does.
        history = &BeginKnownRound(job, nKey, drawn);
        job.szHistorySetAside = history->SetAsidePath();
        job.historyFolder = history->Folder();
    }
    std::optional<CFolderDraws> folders;
    if (job.bByFolder)
        folders.emplace(tables.fileTable, drawn);
    while (paths.size() < nCount) {
        if (drawn.GetRemaining() == 0) {
            if (!history || thisCall.size() >= tables.fileTable.GetSize())
                break;
            history->Forget(nKey);
            drawn.Clear();
            for (std::size_t nIndex : thisCall)
                drawn.Mark(nIndex);
            if (folders)
                folders->Recount(drawn);
            job.bNewRound = 1;
            nBeforeRound = thisCall.size();
        }
        std::size_t nIndex = 0;
        if (folders) {
            // The folder's fraction first, then the file's, in this order.
            const double dFolder = nextFraction();
            nIndex = folders->Pick(drawn, dFolder, nextFraction());
            folders->Marked(nIndex);
        } else {
            nIndex = drawn.Pick(nextFraction());
        }
        BuildFilePath(tables, nIndex, paths.emplace_back());
        drawn.Mark(nIndex);
        thisCall.push_back(nIndex);
        if (history)
            history->Add(nKey, drawn.HashOf(nIndex));
    }
    if (history) {
        job.dwRemaining = static_cast<DWORD>(drawn.GetRemaining() + nBeforeRound);
        job.bHistorySaved = history->Save() ? 1 : 0;
        EndKnownRound(job, std::move(drawn), nBeforeRound == 0);
    }
}
