#pragma once
// The preview of a file in a window: the picture it holds, or its type's icon,
// type, size and time of change. What to show is found on a thread of the
// preview's own, one file at a time, so that a slow disk or a large picture
// never holds the window up; a file that is no longer the one to show by the
// time it is ready is dropped unseen.

#include "platform/window/Wnd.h"

class CWinThread;

#include <memory>
#include <string>

class CFilePreview : public CWnd {
  public:
    CFilePreview();
    // Ends its thread as DestroyWindow does.
    ~CFilePreview() override;
    CFilePreview(const CFilePreview&) = delete;
    CFilePreview& operator=(const CFilePreview&) = delete;

    // Makes the area, empty, as a child of pParent at rect (in pParent's client
    // pixels), and starts its thread. FALSE, with no area, when it exists
    // already, pParent has no window, or no thread can be started.
    BOOL Create(const RECT& rect, CWnd* pParent);

    // From now on the area is to show the file at strPath (an empty path, or
    // one that names no file: nothing). Returns at once; what the file holds
    // shows once it is known. Does nothing while the area does not exist.
    void ShowFile(const std::string& strPath);

    // Asks the thread to end, waits for it a moment (it ends after the file in
    // hand), then destroys the area.
    BOOL DestroyWindow() override;

    // After DestroyWindow: the thread was still reading a file that would not
    // come (a hung mount) and is left to the end of the program, which must
    // then end without the clean-up of its static data.
    bool LeftRunning() const { return m_bLeftRunning; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    struct CWork;
    std::unique_ptr<CWork> m_pWork;
    std::unique_ptr<CWinThread> m_pThread;
    // The serial number of the file that the area is to show.
    unsigned long m_nShown = 0;
    bool m_bLeftRunning = false;
};
