#pragma once
// The main window: the folder, the wildcard list, the draw button, the drawn
// file and the action to carry out on it. Its handlers are spread over the
// files of ui/, one family each.

#include "platform/window/Dialog.h"
#include "platform/window/Drop.h"
#include "platform/window/Icon.h"
#include "ui/DrawController.h"
#include "ui/DrawOptions.h"

class CDrawDlg : public CDialog {
  public:
    explicit CDrawDlg(CWnd* pParent = nullptr);
    ~CDrawDlg() override;

    // Stops a running search and waits for it, a few seconds at most, writes
    // the settings back (a write that fails is said in a message box, unless
    // the user made the file read-only), then destroys the window.
    BOOL DestroyWindow() override;

    // After the close: a search that would not stop in time, stuck in the
    // kernel, still runs, and the program must end at once.
    bool SearchLeftRunning() const { return m_draw.LeftRunning(); }

    // Set before the window opens: shown in the folder field over the stored
    // folder when not empty.
    CString m_strStartFolder;
    // Set before the window opens: once it is open, it draws as a click on the
    // draw button does.
    bool m_bDrawAtStart = false;

  protected:
    BOOL OnInitDialog() override;

    HICON m_hIcon;
    // The window's generator, its search job and worker, and its draws.
    CDrawController m_draw;
    // The options of the options dialog, read at set-up; a draw takes them
    // when it starts.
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
