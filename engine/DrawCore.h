#pragma once
// The draws of one front end, whatever it is: its generator, the job it shares
// with the search worker and the worker itself. It starts a search, or a walk
// alone for a front end that draws several files after it, stops it, draws
// again from the tables of the last search, and at the draw's end gives the
// result and the status line. How the front end hears of that end is its own:
// the completion it gives is called as the draw's last act.

#include "engine/MersenneTwister.h"
#include "engine/SearchJob.h"
#include "platform/system/base/WinTypes.h"
#include "platform/system/process/Thread.h"
#include "platform/system/text/CString.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How a draw that stopped nothing began.
enum class DrawStart {
    // Its completion is called: by the worker as its last act, or at once.
    Started,
    // Refused: the search names no folder. The completion is not called.
    NoFolder,
    // No thread could be started for the search. The completion is not
    // called, and nothing runs, so the next draw starts anew.
    NoThread,
};

// What a draw gave, at its end.
struct DrawDone {
    // The drawn file's full path; empty when none was drawn.
    std::string strPath;
    // The status line: the count, the time from the draw's start to now and
    // how the walk ended, with what a no-repeat draw adds.
    CString strStatus;
};

class CDrawCore {
  public:
    // dwSeed seeds the generator.
    explicit CDrawCore(DWORD dwSeed);
    // Waits for a running worker, unless StopAndWait left it running.
    ~CDrawCore();
    CDrawCore(const CDrawCore&) = delete;
    CDrawCore& operator=(const CDrawCore&) = delete;

    // The front end's completion (SearchJob::fnDone), before the first draw:
    // on the worker's thread as its last act, or on the caller's for a draw
    // drawn at once. It must order the results for the thread that reads them.
    void SetDone(std::function<void()> fnDone);

    // Whether a worker runs (a search, a walk, or a no-repeat draw from the
    // tables), from its start until Finish or DrawSeveral.
    bool IsRunning() const { return m_pWorker != nullptr; }

    // A new search, with or without no-repeat draws. Takes one number from the
    // generator first, a refused search included. The folder is kept even when
    // it is refused for being empty, as the search lock then shows it.
    // With bByFolder every folder has the same chance, and the draw takes two
    // numbers, the folder's first.
    DrawStart Search(const WalkOptions& walk, bool bNoRepeat, bool bByFolder = false);
    // As Search, but the worker only walks: the front end draws after its
    // completion with DrawSeveral. dFirst, when given, stands in the place of
    // the generator's first number, which is then left for the next.
    // fnBeforeStart, where given, is called with the job once its stop has
    // been cleared and before its walker starts: where a front end attaches
    // what may raise the stop, so that a walk that ends before the front end
    // runs again still sees it.
    DrawStart Walk(const WalkOptions& walk, bool bNoRepeat, bool bByFolder,
                   std::optional<double> dFirst,
                   const std::function<void(SearchJob&)>& fnBeforeStart = {});
    // The search lock's draw: one number, then a draw from the tables that the
    // last search left, with its inputs and end. Never refused: with no
    // no-repeat history to wait for, it is drawn here and the completion
    // called before this returns.
    DrawStart DrawFromLastSearch(bool bNoRepeat, bool bByFolder = false);
    // Asks a running worker to stop; it still draws from what it found, and
    // its completion still comes. Takes no number. Nothing runs: nothing
    // happens.
    void Stop();
    // After the completion: the worker, whose last act it was, is waited for;
    // from here on the tables and the job are this thread's. Gives the drawn
    // file and the status line as of now.
    DrawDone Finish();
    // After a walk's completion: up to nCount different files from its
    // tables, in draw order (DrawSeveralFromTables). The first draw takes the
    // numbers the walk took, the further ones the generator's next.
    std::vector<std::string> DrawSeveral(std::size_t nCount);

    // The close: asks a running worker to stop and waits for it at most
    // dwMilliseconds. False when it still runs then (a listing stuck in the
    // kernel, on a network mount that hangs): it is left running with the job
    // and the tables it uses, never waited for or freed, and the process must
    // end without the clean-up of its static data, which the worker may yet
    // use (LeftRunning).
    bool StopAndWait(DWORD dwMilliseconds);
    bool LeftRunning() const { return m_bLeftRunning; }

    // The job of the last draw: its inputs (what the search lock shows), and
    // its results once the worker has been waited for. While a worker runs
    // only bStop and dwProgress may be touched. The inputs that no draw sets
    // (the history file, the listing threads) are the front end's to write
    // while none runs.
    const SearchJob& Job() const { return *m_pJob; }
    SearchJob& Job() { return *m_pJob; }

  private:
    // A draw that stops nothing begins here: the clock and the one number of
    // the draw, or its two by folder.
    void BeginDraw(bool bByFolder, std::optional<double> dFirst = std::nullopt);
    // A new search's inputs, and its worker started; NoFolder without one.
    DrawStart StartSearch(const WalkOptions& walk, bool bNoRepeat, AFX_THREADPROC pfnWorker,
                          const std::function<void(SearchJob&)>& fnBeforeStart = {});
    void Join() { m_pWorker.reset(); }

    CMersenneTwister m_random;
    // On the heap, so that a worker left running at the close keeps it.
    std::unique_ptr<SearchJob> m_pJob;
    // The running worker; null while none runs.
    std::unique_ptr<CWinThread> m_pWorker;
    bool m_bLeftRunning = false;
};
