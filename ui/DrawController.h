#pragma once
// The draws of one window: its generator, the job it shares with the search
// worker, the worker itself and the files drawn so far. Every way of drawing
// in the window (the draw button, the keyboard and whatever else draws there)
// goes through it: it starts a search, stops it, draws again from the tables
// of the last search, and at the draw's notice gives the result and the
// status line. It decides nothing about the window's controls; the window
// shows what it gives.

#include "engine/MersenneTwister.h"
#include "engine/SearchJob.h"
#include "platform/system/base/WinTypes.h"
#include "platform/system/messages/WindowMessages.h"
#include "platform/system/process/Thread.h"
#include "platform/system/text/CString.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Posted to the window, both parameters 0, when a draw has its result: by the
// search's completion, or at once for a draw from the tables.
constexpr UINT WM_SEARCH_DONE = WM_APP + 1;

// How a draw that stopped nothing began.
enum class DrawStart {
    // Its notice comes: from the worker as its last act, or posted at once.
    Started,
    // Refused: the search names no folder. No notice comes.
    NoFolder,
    // No thread could be started for the search. No notice comes, and nothing
    // runs, so the next draw starts anew.
    NoThread,
};

// What a draw gave, as its notice is handled.
struct DrawDone {
    // The drawn file's full path; empty when none was drawn.
    std::string strPath;
    // The status line: the count, the time from the draw's start to now and
    // how the walk ended, with what a no-repeat draw adds.
    CString strStatus;
};

class CDrawController {
  public:
    // The files drawn that are kept, the newest last; older ones give way.
    static constexpr std::size_t MOST_KEPT_DRAWS = 1000;

    // dwSeed seeds the generator (the window gives the clock).
    explicit CDrawController(DWORD dwSeed);
    // Waits for a running worker, unless StopAndWait left it running.
    ~CDrawController();
    CDrawController(const CDrawController&) = delete;
    CDrawController& operator=(const CDrawController&) = delete;

    // The window that every draw's notice, WM_SEARCH_DONE, is posted to;
    // before the first draw.
    void SetNotifyWindow(HWND hWnd);

    // Whether a worker runs (a search, or a no-repeat draw from the tables),
    // from its start until Finish.
    bool IsRunning() const { return m_pWorker != nullptr; }

    // A new search, with or without no-repeat draws. Takes one number from the
    // generator first, a refused search included. The folder is kept even when
    // it is refused for being empty, as the search lock then shows it.
    // With bByFolder every folder has the same chance, and the draw takes two
    // numbers, the folder's first.
    DrawStart Search(const WalkOptions& walk, bool bNoRepeat, bool bByFolder = false);
    // The search lock's draw: one number, then a draw from the tables that the
    // last search left, with its inputs and end. Never refused: with no
    // no-repeat history to wait for, it is drawn here and its notice posted.
    DrawStart DrawFromLastSearch(bool bNoRepeat, bool bByFolder = false);
    // Asks a running worker to stop; it still draws from what it found, and
    // its notice still comes. Takes no number. Nothing runs: nothing happens.
    void Stop();
    // At the notice: the worker, which posted it as its last act, is waited
    // for; from here on the tables and the job are this thread's. The drawn
    // file is kept among the draws and is the one shown; a draw that found
    // nothing leaves none shown.
    DrawDone Finish();

    // Back and forward through the draws kept: the draw before the one shown
    // (before none shown, the newest), the one after it, or the one at nIndex
    // in Draws() becomes the one shown. False, and nothing changes, at either
    // end, for an index beyond the draws, and while a worker runs: the drawn
    // file's field then shows the search, and no action may act on a file.
    // A step draws nothing: it takes no number and touches neither the job
    // nor a no-repeat history.
    bool ShowPrevious();
    bool ShowNext();
    bool ShowDraw(std::size_t nIndex);
    // The index in Draws() of the draw shown, or Draws().size() while none is.
    std::size_t Shown() const { return m_nShown; }

    // The close: asks a running worker to stop and waits for it at most
    // dwMilliseconds. False when it still runs then (a listing stuck in the
    // kernel, on a network mount that hangs): it is left running with the job
    // and the tables it uses, never waited for or freed, and the process must
    // end without the clean-up of its static data, which the worker may yet
    // use (LeftRunning).
    bool StopAndWait(DWORD dwMilliseconds);
    bool LeftRunning() const { return m_bLeftRunning; }

    // The job of the last draw: its inputs (what the search lock shows), and
    // its results once Finish has run. While a worker runs only bStop and
    // dwProgress may be read.
    const SearchJob& Job() const { return *m_pJob; }
    // The files drawn in this window, the oldest first.
    const std::vector<std::string>& Draws() const { return m_draws; }

  private:
    // A draw that stops nothing begins here: the clock, the notice's window and
    // the one number of the draw, or its two by folder.
    void BeginDraw(bool bByFolder);

    CMersenneTwister m_random;
    HWND m_hWndNotify = nullptr;
    // On the heap, so that a worker left running at the close keeps it.
    std::unique_ptr<SearchJob> m_pJob;
    // The running worker; null while none runs.
    std::unique_ptr<CWinThread> m_pWorker;
    bool m_bLeftRunning = false;
    std::vector<std::string> m_draws;
    std::size_t m_nShown = 0;
};
