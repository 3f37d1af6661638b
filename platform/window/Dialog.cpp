#include "platform/window/Dialog.h"

#include "platform/system/text/Translation.h"
#include "platform/window/DialogUnits.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/NativeWindow.h"
#include "platform/window/WinApp.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

class CModalLoop : public QEventLoop {};

namespace {

// Centred over the owner, or over the screen, and kept on the screen: the
// frame, title bar included, once the window manager has told its size.
void Centre(QWidget* pWidget, const QWidget* pOwner) {
    const QScreen* pScreen =
        pOwner != nullptr ? pOwner->screen() : QGuiApplication::primaryScreen();
    const QRect area = pScreen != nullptr ? pScreen->availableGeometry() : QRect();
    const QPoint centre = pOwner != nullptr ? pOwner->frameGeometry().center() : area.center();
    QRect frame(QPoint(0, 0), pWidget->frameGeometry().size());
    frame.moveCenter(centre);
    if (!area.isEmpty()) {
        frame.moveRight(std::min(frame.right(), area.right()));
        frame.moveBottom(std::min(frame.bottom(), area.bottom()));
        frame.moveLeft(std::max(frame.left(), area.left()));
        frame.moveTop(std::max(frame.top(), area.top()));
    }
    pWidget->move(frame.topLeft());
}

// A window manager frames the window only once it is shown, so the first
// centring took the client area for the frame and left the window lower by
// half its title bar. The window is centred once more when its frame first
// shows a size of its own (by its first paint); without a window manager that
// never happens.
class CCentreOnceFramed : public QObject {
  public:
    CCentreOnceFramed(QWidget* pWidget, const QWidget* pOwner)
        : QObject(pWidget), m_pOwner(pOwner) {
        pWidget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        auto* pWidget = static_cast<QWidget*>(pObject);
        const QEvent::Type type = pEvent->type();
        if ((type == QEvent::Paint || type == QEvent::Move || type == QEvent::Resize) &&
            pWidget->frameGeometry().size() != pWidget->size()) {
            pWidget->removeEventFilter(this);
            Centre(pWidget, m_pOwner);
            deleteLater();
        }
        return false;
    }

  private:
    const QWidget* m_pOwner;
};

// Where the dialog manager puts the focus when the set-up asks it to: the
// first control, in tab order, that takes the focus by the tab key.
void FocusFirstTabStop(QWidget* pDialog) {
    for (QWidget* pWidget = pDialog->nextInFocusChain(); pWidget != pDialog;
         pWidget = pWidget->nextInFocusChain()) {
        if ((pWidget->focusPolicy() & Qt::TabFocus) != 0 && pWidget->isEnabled() &&
            pWidget->isVisibleTo(pDialog)) {
            pWidget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
    const DialogTemplate* pTemplate = FindDialogTemplate(AfxGetResourceHandle(), m_nIDTemplate);
    if (pTemplate == nullptr)
        return -1;
    CWnd* pOwner = m_pParentWnd;
    if (pOwner == nullptr && AfxGetApp() != nullptr)
        pOwner = AfxGetApp()->GetMainWnd();
    QWidget* pOwnerWidget = pOwner != this ? WidgetOf(pOwner) : nullptr;

    AttachNative(this, CreateDialogWindow(this, *pTemplate, pOwnerWidget));
    QWidget* pWidget = WidgetOf(this);
    Centre(pWidget, pOwnerWidget);
    new CCentreOnceFramed(pWidget, pOwnerWidget);
    m_bEnded = false;
    m_nModalResult = -1;
    if (OnInitDialog())
        FocusFirstTabStop(pWidget);

    if (!m_bEnded) {
        // A dialog over a window keeps the user away from that window while
        // it is open, as a modal dialog must; the posted messages of every
        // window are still dispatched by the loop.
        pWidget->setWindowModality(pOwnerWidget != nullptr ? Qt::WindowModal : Qt::NonModal);
        pWidget->show();
        pWidget->activateWindow();
        CModalLoop loop;
        m_pLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_pLoop = nullptr;
    }
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::OnInitDialog() {
    const DialogInit* pInit = FindDialogInit(AfxGetResourceHandle(), m_nIDTemplate);
    if (pInit == nullptr)
        return TRUE;
    const DialogTemplate* pTemplate = FindDialogTemplate(AfxGetResourceHandle(), m_nIDTemplate);
    const char* pszContext = pTemplate != nullptr ? pTemplate->pszContext : nullptr;
    for (const DialogInitEntry& entry : pInit->entries) {
        CWnd* pControl = GetDlgItem(entry.nIdc);
        if (pControl == nullptr)
            continue;
        // The initialisation data keep the message numbers of 16-bit windows.
        const UINT message = entry.wMessage == WIN16_CB_ADDSTRING ? CB_ADDSTRING : entry.wMessage;
        pControl->SendMessageA(message, 0,
                               reinterpret_cast<LPARAM>(TranslateText(pszContext, entry.pszText)));
    }
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = true;
    if (QWidget* pWidget = WidgetOf(this))
        pWidget->hide();
    if (m_pLoop != nullptr)
        m_pLoop->exit();
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

void CDialog::MapDialogRect(RECT* lpRect) const {
    QWidget* pWidget = WidgetOf(this);
    if (!pWidget)
        return;
    // Origin and size each, as the controls were placed from the template, so
    // that a rectangle taken from a control's template lines up with it.
    const CDialogUnits units(pWidget->font());
    const QRect rect = units.Rect(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                                  lpRect->bottom - lpRect->top);
    *lpRect = RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
