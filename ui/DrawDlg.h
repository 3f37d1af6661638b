#pragma once
// The main window: the folder, the wildcard list, the draw button, the drawn
// file and the action to carry out on it. Its handlers are spread over the
// files of ui/, one family each.

#include "platform/desktop/FilePreview.h"
#include "platform/window/Dialog.h"
#include "platform/window/Drop.h"
#include "platform/window/Icon.h"
#include "ui/DrawController.h"
#include "ui/DrawOptions.h"

#include <string>

class CDrawDlg : public CDialog {
  public:
    explicit CDrawDlg(CWnd* pParent = nullptr);
    ~CDrawDlg() override;

    // Stops a running search and waits for it, a few seconds at most, writes
    // the settings back (a write that fails is said in a message box, unless
    // the user made the file read-only), then destroys the window.
    BOOL DestroyWindow() override;

    // After the close: a search, or the preview's reading of a file, that would
    // not stop in time, stuck in the kernel, still runs, and the program must
    // end at once.
    bool SearchLeftRunning() const { return m_draw.LeftRunning() || m_preview.LeftRunning(); }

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
    // The preview of the drawn file below the status line; it has a window
    // only while the option is on.
    CFilePreview m_preview;
    // The file that the drawn-file field shows, for the preview; empty while
    // it shows none.
    std::string m_strPreviewed;
    // The status line has room for three lines, as no-repeat draws need.
    bool m_bTallStatus = false;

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
    // Makes or removes the preview as the options say, and lays it out; a
    // preview made shows the file that the drawn-file field shows.
    void ShowPreviewAsOptionsSay();
    // The drawn-file field shows this file now (empty: none); with the preview
    // on, it is shown there as well.
    void ShowInPreview(const std::string& strPath);
    // Places the status line (its three-line form once a no-repeat draw needed
    // it), the preview below it while there is one, and sizes the window to
    // them; without either the window keeps its template's size.
    void LayOutBelowStatus();
    void OnDrawPrevious();
    void OnDrawNext();
    void OnDrawRecent(UINT nID);
    void OnCopyShownPath();
    void OnContextMenu(HWND hWnd, POINT point);
    // Shows the draw that the controller shows now, as its step left it.
    void ShowKeptDraw();
    // The folder field offers the recent folders, newest first.
    void OfferRecentFolders();
    // The search that the window's fields and the options in force name now.
    WalkOptions SearchOnShow();

    DECLARE_MESSAGE_MAP()
};
