#pragma once
// The main window: the folder, the wildcard list, the draw button, the drawn
// file and the action to carry out on it. Its handlers are spread over the
// files of ui/, one family each.

#include "engine/MersenneTwister.h"
#include "engine/SearchJob.h"
#include "platform/system/messages/WindowMessages.h"
#include "platform/system/process/Thread.h"
#include "platform/window/Dialog.h"
#include "platform/window/Drop.h"
#include "platform/window/Icon.h"
#include "ui/DrawOptions.h"

#include <memory>

// Posted by the window to itself, both parameters 0, when a draw has its
// result: by the search's completion, or at once for a draw from the tables.
constexpr UINT WM_SEARCH_DONE = WM_APP + 1;

class CDrawDlg : public CDialog {
  public:
    explicit CDrawDlg(CWnd* pParent = nullptr);
    ~CDrawDlg() override;

    // Stops a running search and waits for it, writes the settings back (a
    // write that fails is said in a message box, unless the user made the
    // file read-only), then destroys the window.
    BOOL DestroyWindow() override;

    // Set before the window opens: shown in the folder field over the stored
    // folder when not empty.
    CString m_strStartFolder;
    // Set before the window opens: once it is open, it draws as a click on the
    // draw button does.
    bool m_bDrawAtStart = false;

  protected:
    BOOL OnInitDialog() override;

    HICON m_hIcon;
    CMersenneTwister m_random;
    // The running search worker; null while no search runs.
    std::unique_ptr<CWinThread> m_pWorker;
    // Shared with the worker while it runs (only bStop is touched then); holds
    // the inputs of the last search between searches.
    SearchJob m_job;
    // The options of the options dialog, read at set-up; a search takes them
    // into m_job when it starts.
    DrawOptions m_options;

    LRESULT OnSearchDone(WPARAM wParam, LPARAM lParam);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDraw();
    void OnBrowse();
    void OnDropFiles(HDROP hDropInfo);
    void OnExecute();
    void OnNoResearch();
    void OnOptions();
    void OnTimer(UINT_PTR nIDEvent);
    // The search that the window's fields and the options in force name now.
    WalkOptions SearchOnShow();

    DECLARE_MESSAGE_MAP()
};
