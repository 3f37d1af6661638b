#pragma once
// Windows and controls. A CWnd stands for one window: a dialog, or a control
// that its dialog made from the template. Its handle (m_hWnd) takes posted
// messages from any thread; everything else is for the user-interface thread.
// Messages, sent or posted, go through WindowProc: the class's message map
// first, then the default processing of the window's kind.

#include "platform/system/base/WinTypes.h"
#include "platform/system/text/CString.h"
#include "platform/window/MessageMap.h"
#include "platform/window/Rect.h"

#include <memory>

class CMenu;
class CNativeWindow;

// What SetWindowPos keeps as it is.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;

class CWnd {
  public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Null while the window does not exist.
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The control with that id in this dialog, or null. Valid until the
    // dialog's window is destroyed.
    CWnd* GetDlgItem(int nID) const;

    // The whole text. A text set with SetWindowTextA comes back byte for byte
    // until the user edits it. An editable combo box gives its edit text, a
    // list-only one the text of its selected item.
    void GetWindowTextA(CString& rString) const;
    void SetWindowTextA(const char* lpszString);

    // Returns TRUE if the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);

    // BST_CHECKED when the check box with that id is on, else BST_UNCHECKED.
    UINT IsDlgButtonChecked(int nIDButton) const;

    // Delivers the message to this window at once and returns its result.
    LRESULT SendMessageA(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // With TRUE, files dropped anywhere on the window, its edit fields
    // included, reach its WM_DROPFILES handler.
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // The window's own system menu, which the user opens with Alt+Space, a
    // right click on the window's background, or Shift+F10 or the Menu key
    // where the focus is on the background or on a control without a menu of
    // its own (a text field keeps its edit menu); its commands arrive as
    // WM_SYSCOMMAND. Null for a window without WS_SYSMENU. Only the changeable
    // copy exists, so the revert flag is not used.
    CMenu* GetSystemMenu(BOOL) const;

    // Starts the window's timer nIDEvent, or restarts it with the new period:
    // every nElapse milliseconds WM_TIMER with the id as wParam reaches the
    // window, each after the handler in progress has returned. A timer runs
    // until KillTimer or until the window is destroyed. Returns nIDEvent, or 0
    // without a window. There is no timer procedure to give: WM_TIMER it is.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
    // FALSE when the window has no such timer. A WM_TIMER already on its way
    // is not delivered after this.
    BOOL KillTimer(UINT_PTR nIDEvent);

    BOOL IsIconic() const;
    void GetClientRect(RECT* lpRect) const;
    // Places the window at lpRect, in its parent's client pixels (a control
    // in its dialog's).
    void MoveWindow(const RECT* lpRect, BOOL bRepaint = TRUE);
    // The window's frame, its title bar and borders included, in screen pixels;
    // without a window manager the frame is the client area.
    void GetWindowRect(RECT* lpRect) const;
    // Gives the window the frame size cx by cy (borders included, as
    // GetWindowRect measures), a fixed-size window included, and moves its frame
    // to x, y; SWP_NOSIZE and SWP_NOMOVE keep either. Only SWP_NOZORDER calls
    // are made: pWndInsertAfter is null and the stacking stays.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);

    // Destroys the window and its controls; messages still queued for it are
    // dropped. FALSE when there was no window.
    virtual BOOL DestroyWindow();

    // Every message to the window passes here.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    // Hands the message being handled to the default processing.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

  private:
    // The window system's side of this window; set while the window exists.
    friend CNativeWindow* NativeOf(const CWnd* pWnd);
    friend void AttachNative(CWnd* pWnd, std::unique_ptr<CNativeWindow> pNative);

    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::unique_ptr<CNativeWindow> m_pNative;
    CurrentMessage m_current{0, 0, 0};
};
