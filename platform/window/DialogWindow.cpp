/*
 * Builds a dialog's window with its controls from a template, and carries events between Qt and
 * the dialog's message handlers. CDialogWidget receives the Qt events and sends them as messages
 * through CDialogNative; what the handlers leave comes back to CDialogNative::DefaultProcessing,
 * which acts on the widget. The native object owns both the widget and the controls, while the
 * widget keeps a plain pointer back that has to be set before an event arrives. Two members carry
 * state across a synchronous send: the current paint event and the mark that a menu request was
 * left to the control.
 */
#include "platform/window/DialogWindow.h"

#include "platform/system/messages/WindowMessages.h"
#include "platform/system/resources/WindowStyles.h"
#include "platform/system/text/Translation.h"
#include "platform/window/AccessibleNames.h"
#include "platform/window/ControlMenus.h"
#include "platform/window/Controls.h"
#include "platform/window/DialogUnits.h"
#include "platform/window/DropData.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <optional>
#include <vector>

namespace {

class CDialogNative;

// Turns the window system's events into the dialog's messages.
class CDialogWidget final : public QDialog {
  public:
    CDialogWidget(QWidget* pOwner, Qt::WindowFlags flags) : QDialog(pOwner, flags) {}
    void SetNative(CDialogNative* pNative) { m_pNative = pNative; }
    // Opens the protected base painting to CDialogNative, which runs it as the default for
    // WM_PAINT.
    void PaintBase(QPaintEvent* pEvent) { QDialog::paintEvent(pEvent); }

    // Keys for the window's own handling, whichever control has the focus.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

  private:
    bool OpensSystemMenu(const QKeyEvent* pEvent) const;
    // The dropped local files when the window takes the drop; empty when it
    // refuses it.
    std::vector<std::string> TakeDrop(QDropEvent* pEvent) const;
    // Not owned: the native object deletes this widget. The event handlers use it unchecked, so
    // SetNative must come right after construction.
    CDialogNative* m_pNative = nullptr;
};

class CDialogNative final : public CNativeWindow {
  public:
    CDialogNative(CWnd* pWnd, CDialogWidget* pWidget)
        : CNativeWindow(pWnd, pWidget), m_pWidget(pWidget) {}
    ~CDialogNative() override {
        // The controls' widgets are children of m_pWidget, which deletes its children with itself.
        // Clearing the list first lets the control objects go while their widgets still exist.
        m_controls.clear();
        delete m_pWidget;
    }

    void AddControl(int nId, std::unique_ptr<CWnd> pControl) {
        m_controls.push_back(Control{nId, std::move(pControl)});
    }
    // Called just for templates with WS_SYSMENU. Without it m_menu stays empty, OpenSystemMenu
    // does nothing and SystemMenu returns null.
    void MakeSystemMenu(bool bMinimizeBox, const AcceleratorTable* pKeys) {
        m_menu.emplace(m_pWidget, Handle(), bMinimizeBox, pKeys);
    }
    // The keys that give the window a command of its own, as a menu's entry
    // would, whichever control has the focus.
    void AddCommandKeys(const AcceleratorTable* pKeys) {
        if (pKeys == nullptr)
            return;
        for (const AcceleratorEntry& entry : pKeys->entries) {
            if (entry.nMessage != WM_COMMAND)
                continue;
            // The widget is the action's parent and the action is the connection's context, so the
            // lambda's pointer to this object cannot be used after the destructor has deleted the
            // widget.
            auto* pAction = new QAction(m_pWidget);
            pAction->setShortcut(
                QKeySequence(QString::fromLatin1(entry.pszKey), QKeySequence::PortableText));
            const auto nCommand = static_cast<WORD>(entry.nCommand);
            QObject::connect(pAction, &QAction::triggered, pAction, [this, nCommand] {
                Deliver(WM_COMMAND, MAKEWPARAM(nCommand, ACCELERATOR_COMMAND), 0);
            });
            // A shortcut works only once its action belongs to a widget. The default shortcut
            // context is the window, which is why the focused control does not matter.
            m_pWidget->addAction(pAction);
        }
    }

    // A control's menu is the window's to give first (WM_CONTEXTMENU); what
    // the window leaves to the default processing is the control's own.
    // True when the window took the request.
    bool OfferControlMenu(const QObject* pWatched, const QPoint& globalPos) {
        // In an editable combo box the inner line edit receives the event, so it is matched to its
        // combo box and the handler is given the handle of a control it knows.
        const Control* pControl = nullptr;
        for (const Control& control : m_controls) {
            const QWidget* pWidget = WidgetOf(control.pWnd.get());
            const auto* pCombo = qobject_cast<const QComboBox*>(pWidget);
            if (pWidget == pWatched || (pCombo != nullptr && pCombo->lineEdit() == pWatched))
                pControl = &control;
        }
        if (pControl == nullptr)
            return false;
        // Cleared before the delivery and set again by DefaultProcessing. If it is still false
        // afterwards, a handler kept the message, and the control must not open its own menu as
        // well. This relies on Deliver returning after the handling is done.
        m_bMenuLeftToControl = false;
        // The screen position travels as two 16-bit halves. An x of -10, on a screen left of the
        // primary one, becomes 0xFFF6, so a handler has to read each half as signed.
        Deliver(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pControl->pWnd->m_hWnd),
                MAKELPARAM(static_cast<WORD>(globalPos.x()), static_cast<WORD>(globalPos.y())));
        return !m_bMenuLeftToControl;
    }
    void OpenSystemMenu(const QPoint& globalPos) {
        if (m_menu)
            m_menu->Open(globalPos);
    }
    bool AcceptsFiles() const { return m_bAcceptFiles; }
    void SetPaintEvent(QPaintEvent* pEvent) { m_pPaintEvent = pEvent; }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
        return Deliver(message, wParam, lParam);
    }

    // Where several controls share an id, the first in template order is found. An unknown id
    // gives null, which CDialog::OnInitDialog relies on to skip an entry.
    CWnd* Child(int nId) const override {
        for (const Control& control : m_controls) {
            if (control.nId == nId)
                return control.pWnd.get();
        }
        return nullptr;
    }
    CMenu* SystemMenu() override { return m_menu ? m_menu->Menu() : nullptr; }
    void AcceptFiles(bool bAccept) override {
        m_bAcceptFiles = bAccept;
        m_pWidget->setAcceptDrops(bAccept);
    }
    QPaintEvent* CurrentPaintEvent() const override { return m_pPaintEvent; }

    // Reached for messages that no handler kept, or that a handler passed on. Some cases deliver
    // or post a further message, so that the dialog can step in at each stage of a close.
    LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_SETICON:
            return SetIcon(wParam, reinterpret_cast<HICON>(lParam));
        case WM_ICONERASEBKGND:
            if (QPainter* pPainter = PainterOf(reinterpret_cast<HDC>(wParam)))
                pPainter->fillRect(m_pWidget->rect(), m_pWidget->palette().window());
            return 1;
        // Outside paintEvent there is no current event, and a WM_PAINT sent then draws nothing.
        case WM_PAINT:
            if (m_pPaintEvent != nullptr)
                m_pWidget->PaintBase(m_pPaintEvent);
            return 0;
        case WM_SYSCOMMAND:
            // Bits outside the mask are dropped before the comparison, so they cannot hide the
            // command. Commands other than these two are swallowed with 0.
            switch (static_cast<UINT>(wParam) & SC_COMMAND_BITS) {
            case SC_MINIMIZE:
                m_pWidget->showMinimized();
                break;
            case SC_CLOSE:
                Deliver(WM_CLOSE, 0, 0);
                break;
            }
            return 0;
        case WM_CONTEXTMENU:
            m_bMenuLeftToControl = true;
            return 0;
        case WM_CLOSE:
            // Closing a dialog is its cancel command, queued, so that the event
            // that asked for the close is over before the dialog ends.
            PostMessageA(Handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        default:
            return CNativeWindow::DefaultProcessing(message, wParam, lParam);
        }
    }

  protected:
    QString ShownText() const override { return m_pWidget->windowTitle(); }
    void Show(const QString& text) override { m_pWidget->setWindowTitle(text); }

  private:
    // Stores the icon in the big or the small slot, any kind but ICON_BIG counting as small, and
    // returns the one it replaces. The window icon is rebuilt from both slots, so setting one
    // keeps the other, and a null handle removes its part. The handles are kept and read again at
    // the next call, so an icon must stay alive while it is set.
    LRESULT SetIcon(WPARAM nKind, HICON hIcon) {
        HICON& hSlot = nKind == ICON_BIG ? m_hBigIcon : m_hSmallIcon;
        const HICON hOld = hSlot;
        hSlot = hIcon;
        // The big icon brings all its sizes, so that a dock or a high-density
        // screen gets a sharp picture instead of a scaled 32-pixel one.
        QIcon icon = m_hBigIcon != nullptr ? m_hBigIcon->every : QIcon();
        if (m_hSmallIcon != nullptr)
            icon.addPixmap(m_hSmallIcon->small);
        m_pWidget->setWindowIcon(icon);
        return reinterpret_cast<LRESULT>(hOld);
    }

    struct Control {
        int nId;
        std::unique_ptr<CWnd> pWnd;
    };

    CDialogWidget* m_pWidget;
    std::vector<Control> m_controls;
    std::optional<CSystemMenu> m_menu;
    bool m_bAcceptFiles = false;
    bool m_bMenuLeftToControl = false;
    // Set only while CDialogWidget::paintEvent runs; the event belongs to Qt and is gone
    // afterwards.
    QPaintEvent* m_pPaintEvent = nullptr;
    HICON m_hBigIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
};

// The base class's reject is not called, as it would hide the dialog at once. The window stays
// until a handler ends it, as CDialog::OnCancel does through EndDialog.
void CDialogWidget::reject() {
    // Esc, and Qt's other ways to cancel a dialog, are the cancel command.
    m_pNative->Send(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void CDialogWidget::closeEvent(QCloseEvent* pEvent) {
    // The close box is Close of the system menu; the window goes only when
    // its handlers say so.
    pEvent->ignore();
    // From here SC_CLOSE leads to WM_CLOSE, and that to a posted IDCANCEL. With the default
    // handling, this call therefore returns while the dialog is still open.
    m_pNative->Send(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CDialogWidget::paintEvent(QPaintEvent* pEvent) {
    m_pNative->SetPaintEvent(pEvent);
    m_pNative->Send(WM_PAINT, 0, 0);
    m_pNative->SetPaintEvent(nullptr);
}

// The modifiers are compared as a whole, so Alt+Shift+Space does not count.
bool CDialogWidget::OpensSystemMenu(const QKeyEvent* pEvent) const {
    return pEvent->key() == Qt::Key_Space && pEvent->modifiers() == Qt::AltModifier;
}

// Watches the controls and the line edits of combo boxes. Returning true keeps the event from the
// control; a menu request that the window leaves alone falls through, and the control answers it
// itself.
bool CDialogWidget::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (PassComboBoxMenuOn(pWatched, pEvent))
        return true;
    if (pEvent->type() == QEvent::ContextMenu &&
        m_pNative->OfferControlMenu(pWatched, static_cast<QContextMenuEvent*>(pEvent)->globalPos()))
        return true;
    if (pEvent->type() == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (OpensSystemMenu(pKey)) {
            m_pNative->OpenSystemMenu(mapToGlobal(QPoint(0, 0)));
            return true;
        }
        if (AsksForMenu(pKey) && pWatched->isWidgetType()) {
            OpenMenuOf(static_cast<QWidget*>(pWatched));
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

// The filter is not installed on the dialog itself, so keys that arrive here, with no control
// focused or passed up by one, need the same checks. The base class then handles the rest, among
// them Esc, which ends in reject.
void CDialogWidget::keyPressEvent(QKeyEvent* pEvent) {
    if (OpensSystemMenu(pEvent)) {
        m_pNative->OpenSystemMenu(mapToGlobal(QPoint(0, 0)));
        return;
    }
    if (AsksForMenu(pEvent)) {
        OpenMenuOf(this);
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CDialogWidget::contextMenuEvent(QContextMenuEvent* pEvent) {
    m_pNative->OpenSystemMenu(pEvent->globalPos());
}

// A drop is taken as a copy (or a link): the source must never take it for a
// move and remove what was dropped.
bool TakeAsCopy(QDropEvent* pEvent) {
    // Copy is preferred to link: a source offering move and link gets link, and one offering only
    // move is refused. The action is confirmed with accept(), since acceptProposedAction() would
    // put the source's own proposal back.
    if ((pEvent->possibleActions() & Qt::CopyAction) != 0)
        pEvent->setDropAction(Qt::CopyAction);
    else if ((pEvent->possibleActions() & Qt::LinkAction) != 0)
        pEvent->setDropAction(Qt::LinkAction);
    else
        return false;
    pEvent->accept();
    return true;
}

// Enter, move and drop all ask here, so the cursor shown during the drag agrees with what the drop
// will do. The event is accepted last, once there is at least one local file.
std::vector<std::string> CDialogWidget::TakeDrop(QDropEvent* pEvent) const {
    const QMimeData* pData = pEvent->mimeData();
    if (!m_pNative->AcceptsFiles() || pData == nullptr)
        return {};
    std::vector<std::string> files =
        LocalFilesFromUriList(pData->data(QStringLiteral("text/uri-list")));
    if (files.empty() || !TakeAsCopy(pEvent))
        return {};
    return files;
}

void CDialogWidget::dragEnterEvent(QDragEnterEvent* pEvent) {
    if (TakeDrop(pEvent).empty())
        pEvent->ignore();
}

void CDialogWidget::dragMoveEvent(QDragMoveEvent* pEvent) {
    if (TakeDrop(pEvent).empty())
        pEvent->ignore();
}

void CDialogWidget::dropEvent(QDropEvent* pEvent) {
    // The drop's data live until the handler and the default processing are
    // done with them.
    HDROP__ drop{TakeDrop(pEvent)};
    if (drop.files.empty()) {
        pEvent->ignore();
        return;
    }
    m_pNative->Send(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
}

Qt::WindowFlags FlagsOf(const DialogTemplate& dialog) {
    // WS_EX_APPWINDOW: a window of its own with a task bar button.
    Qt::WindowFlags flags = (dialog.dwExStyle & WS_EX_APPWINDOW) != 0 ? Qt::Window : Qt::Dialog;
    // Turns off Qt's default title bar hints, so that the window gets just those its template's
    // styles ask for.
    flags |= Qt::CustomizeWindowHint;
    // WS_CAPTION is made of two bits, border and dialog frame. A test for non-zero would give a
    // title bar to a window that has only one of them.
    if ((dialog.dwStyle & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if ((dialog.dwStyle & WS_SYSMENU) != 0)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((dialog.dwStyle & WS_MINIMIZEBOX) != 0)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

} // namespace

std::unique_ptr<CNativeWindow> CreateDialogWindow(CWnd* pWnd, const DialogTemplate& dialog,
                                                  QWidget* pOwner) {
    InstallFieldAccessibility();
    auto* pWidget = new CDialogWidget(pOwner, FlagsOf(dialog));
    auto pNative = std::make_unique<CDialogNative>(pWnd, pWidget);
    // Has to precede the calls below, which may already raise events that the widget passes to its
    // native object.
    pWidget->SetNative(pNative.get());
    pWidget->setFont(DialogFont(dialog.pszFont, dialog.wPointSize));
    pWidget->setSizeGripEnabled(false);
    const CDialogUnits units(pWidget->font());
    // The font is set above because the units are measured from it. With bases of 6 and 13 pixels,
    // 200 by 100 units become 300 by 163.
    pWidget->setFixedSize(units.X(dialog.nWidth), units.Y(dialog.nHeight));
    pNative->SetText(
        TranslateText(dialog.pszContext, dialog.pszCaption != nullptr ? dialog.pszCaption : ""));
    const AcceleratorTable* pKeys = FindAcceleratorTable(AfxGetResourceHandle(), dialog.nId);
    if ((dialog.dwStyle & WS_SYSMENU) != 0)
        pNative->MakeSystemMenu((dialog.dwStyle & WS_MINIMIZEBOX) != 0, pKeys);
    pNative->AddCommandKeys(pKeys);

    QWidget* pPrevious = nullptr;
    // Both lists run parallel to dialog.items, one entry for each item, and the steps after the
    // loop depend on equal indexes.
    std::vector<QWidget*> controls;
    std::vector<CWnd*> windows;
    for (const DialogItem& item : dialog.items) {
        std::unique_ptr<CWnd> pControl =
            CreateControl(item, dialog.pszContext, pWnd, pWidget, units);
        QWidget* pControlWidget = NativeOf(pControl.get())->Widget();
        controls.push_back(pControlWidget);
        // Taken before the pointer is moved into the native object. The move changes the owner,
        // not the control's address, so the entry stays valid.
        windows.push_back(pControl.get());
        // Template order is tab order.
        if (pControlWidget->focusPolicy() != Qt::NoFocus) {
            // Controls that take no focus are left out of the chain: for a field, a label and a
            // button, the field is linked straight to the button.
            if (pPrevious != nullptr)
                QWidget::setTabOrder(pPrevious, pControlWidget);
            pPrevious = pControlWidget;
        }
        pControlWidget->installEventFilter(pWidget);
        // An editable combo box gives the focus to its line edit, whose keys and menu requests
        // would otherwise miss the filter.
        if (auto* pCombo = qobject_cast<QComboBox*>(pControlWidget); pCombo && pCombo->lineEdit())
            pCombo->lineEdit()->installEventFilter(pWidget);
        pNative->AddControl(item.nId, std::move(pControl));
    }
    NameFields(dialog.items, controls);
    // A label shows its access key once it names its field.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // Setting the unchanged text again makes the label work out its display anew, now that
        // NameFields has run.
        if (dialog.items[i].nClass == ControlClass::Static)
            NativeOf(windows[i])->SetText(NativeOf(windows[i])->Text());
    }
    GiveHiddenLabelsTheirKeys(controls);
    return pNative;
}
