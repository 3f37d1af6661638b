#pragma once
// The draws of one window: the front ends' draws (engine/DrawCore.h), whose
// end is a notice posted to the window, and the files drawn so far, to go
// back and forward through. Every way of drawing in the window (the draw
// button, the keyboard and whatever else draws there) goes through it. It
// decides nothing about the window's controls; the window shows what it gives.

#include "engine/DrawCore.h"
#include "engine/SearchJob.h"
#include "platform/system/base/WinTypes.h"
#include "platform/system/messages/WindowMessages.h"

#include <cstddef>
#include <string>
#include <vector>

// Posted to the window, both parameters 0, when a draw has its result: by the
// search's completion, or at once for a draw from the tables.
constexpr UINT WM_SEARCH_DONE = WM_APP + 1;

class CDrawController {
  public:
    // The files drawn that are kept, the newest last; older ones give way.
    static constexpr std::size_t MOST_KEPT_DRAWS = 1000;

    // dwSeed seeds the generator (the window gives the clock). Its end waits
    // for a running worker, unless StopAndWait left it running.
    explicit CDrawController(DWORD dwSeed) : m_core(dwSeed) {}

    // The window that every draw's notice, WM_SEARCH_DONE, is posted to;
    // before the first draw.
    void SetNotifyWindow(HWND hWnd);

    // Whether a worker runs (a search, or a no-repeat draw from the tables),
    // from its start until Finish.
    bool IsRunning() const { return m_core.IsRunning(); }

    // The draws, as CDrawCore's; each draw's end is its notice.
    DrawStart Search(const WalkOptions& walk, bool bNoRepeat, bool bByFolder = false) {
        return m_core.Search(walk, bNoRepeat, bByFolder);
    }
    // With no no-repeat history to wait for, its notice is posted at once.
    DrawStart DrawFromLastSearch(bool bNoRepeat, bool bByFolder = false) {
        return m_core.DrawFromLastSearch(bNoRepeat, bByFolder);
    }
    void Stop() { m_core.Stop(); }
    // At the notice: CDrawCore::Finish; the drawn file is kept among the
    // draws and is the one shown; a draw that found nothing leaves none shown.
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

    // The close, bounded, as CDrawCore's.
    bool StopAndWait(DWORD dwMilliseconds) { return m_core.StopAndWait(dwMilliseconds); }
    bool LeftRunning() const { return m_core.LeftRunning(); }

    // The job of the last draw: its inputs (what the search lock shows), and
    // its results once Finish has run.
    const SearchJob& Job() const { return m_core.Job(); }
    // The files drawn in this window, the oldest first.
    const std::vector<std::string>& Draws() const { return m_draws; }

  private:
    CDrawCore m_core;
    std::vector<std::string> m_draws;
    std::size_t m_nShown = 0;
};
