/*
 * Carries out window operations by passing them to the native object that m_pNative owns, and
 * routes messages to their handlers. That pointer is set by AttachNative and is null before then
 * and after DestroyWindow; in that state the operations do nothing or give a null, zero or empty
 * result. A message enters at WindowProc, which tries the class's message map and falls back to
 * DefWindowProc, and that asks the native object.
 */
#include "platform/window/Wnd.h"

#include "platform/window/NativeWindow.h"
#include "platform/window/WinApp.h"

#include <QWidget>

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // The derived parts are already gone here, so a message that arrives during this teardown
    // finds only CWnd's own WindowProc and message map. The pointer is null before the native
    // object's destructor runs, so NativeOf gives null meanwhile.
    m_pNative.reset();
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this)
        pApp->m_pMainWnd = nullptr;
}

CNativeWindow* NativeOf(const CWnd* pWnd) {
    return pWnd != nullptr ? pWnd->m_pNative.get() : nullptr;
}

QWidget* WidgetOf(const CWnd* pWnd) {
    CNativeWindow* pNative = NativeOf(pWnd);
    return pNative != nullptr ? pNative->Widget() : nullptr;
}

void AttachNative(CWnd* pWnd, std::unique_ptr<CNativeWindow> pNative) {
    pWnd->m_pNative = std::move(pNative);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return m_pNative ? m_pNative->Child(nID) : nullptr;
}

void CWnd::GetWindowTextA(CString& rString) const {
    rString = m_pNative ? CString(m_pNative->Text()) : CString();
}

void CWnd::SetWindowTextA(const char* lpszString) {
    if (m_pNative)
        m_pNative->SetText(lpszString != nullptr ? lpszString : "");
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_pNative)
        return FALSE;
    QWidget* pWidget = m_pNative->Widget();
    // Qt also reports a widget as disabled while its parent is, so a control in a disabled dialog
    // counts as disabled before.
    const BOOL bWasDisabled = pWidget->isEnabled() ? FALSE : TRUE;
    pWidget->setEnabled(bEnable != FALSE);
    return bWasDisabled;
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    CWnd* pButton = GetDlgItem(nIDButton);
    return pButton != nullptr ? static_cast<UINT>(pButton->SendMessageA(BM_GETCHECK)) : 0;
}

// Goes past the queue and needs no window: mapped handlers run even without one, and unmapped
// messages then give 0.
LRESULT CWnd::SendMessageA(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (m_pNative)
        m_pNative->AcceptFiles(bAccept != FALSE);
}

CMenu* CWnd::GetSystemMenu(BOOL) const {
    return m_pNative ? m_pNative->SystemMenu() : nullptr;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse) {
    if (!m_pNative)
        return 0;
    m_pNative->StartTimer(nIDEvent, nElapse);
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return m_pNative && m_pNative->StopTimer(nIDEvent) ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const {
    return m_pNative && m_pNative->Widget()->isMinimized() ? TRUE : FALSE;
}

void CWnd::GetClientRect(RECT* lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    if (m_pNative) {
        lpRect->right = m_pNative->Widget()->width();
        lpRect->bottom = m_pNative->Widget()->height();
    }
}

void CWnd::MoveWindow(const RECT* lpRect, BOOL bRepaint) {
    if (!m_pNative)
        return;
    QWidget* pWidget = m_pNative->Widget();
    // RECT holds edges where Qt wants a size: left 10 and right 110 give a width of 100.
    pWidget->setGeometry(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                         lpRect->bottom - lpRect->top);
    if (bRepaint)
        pWidget->update();
}

void CWnd::GetWindowRect(RECT* lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    if (m_pNative) {
        const QWidget* pWidget = m_pNative->Widget();
        // A top-level window is measured with its frame; a control has none, and its position is
        // relative to its parent, so its corner is mapped to the screen.
        const QRect frame = pWidget->isWindow()
                                ? pWidget->frameGeometry()
                                : QRect(pWidget->mapToGlobal(QPoint(0, 0)), pWidget->size());
        *lpRect = RECT{frame.left(), frame.top(), frame.left() + frame.width(),
                       frame.top() + frame.height()};
    }
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags) {
    if (!m_pNative)
        return FALSE;
    QWidget* pWidget = m_pNative->Widget();
    if ((nFlags & SWP_NOSIZE) == 0) {
        // Qt sizes a window without its frame, so the borders come off first: with borders 8 wide
        // and 30 high, a request for 640 by 480 gives the widget 632 by 450.
        const QSize borders =
            pWidget->isWindow() ? pWidget->frameGeometry().size() - pWidget->size() : QSize(0, 0);
        const QSize size = QSize(cx, cy) - borders;
        // A dialog's fixed size is the program's to change.
        if (pWidget->minimumSize() == pWidget->maximumSize())
            pWidget->setFixedSize(size);
        else
            pWidget->resize(size);
    }
    // For a top-level window Qt's move places the frame's corner, so x and y need no such
    // correction.
    if ((nFlags & SWP_NOMOVE) == 0)
        pWidget->move(x, y);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_pNative)
        return FALSE;
    m_pNative.reset();
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handlers nest (a handler may send a message), so the message that
    // Default hands on is restored when the inner one is done.
    const CurrentMessage outer = m_current;
    m_current = CurrentMessage{message, wParam, lParam};
    // GetMessageMap is virtual, so the search starts at the map of the object's own class.
    const MessageMapEntry* pEntry = FindMessageEntry(GetMessageMap(), message, wParam, lParam);
    const LRESULT lResult = pEntry != nullptr ? pEntry->pfnThunk(this, wParam, lParam)
                                              : DefWindowProc(message, wParam, lParam);
    m_current = outer;
    return lResult;
}

// Passes on the parameters as they arrived; a handler's changes to its own copies are not seen.
LRESULT CWnd::Default() {
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_pNative ? m_pNative->DefaultProcessing(message, wParam, lParam) : 0;
}

// The root map: it names no other map and its single entry has no handler.
const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}
