#include "platform/window/SystemMenu.h"

#include "platform/system/messages/WindowHandle.h"
#include "platform/system/messages/WindowMessages.h"
#include "platform/system/resources/Resources.h"
#include "platform/system/text/Translation.h"
#include "platform/window/DisplayText.h"
#include "platform/window/NativeWindow.h"
#include "platform/window/Wnd.h"

#include <QKeySequence>
#include <QMenu>

CSystemMenu::CSystemMenu(QWidget* pWindow, HWND hWnd, bool bMinimizeBox,
                         const AcceleratorTable* pKeys) {
    // A child of the window: it goes when the window goes.
    m_menu.m_pMenu = new QMenu(pWindow);
    m_menu.m_hWndOwner = hWnd;
    m_menu.m_pWindow = pWindow;
    m_menu.m_pKeys = pKeys;
    if (bMinimizeBox) {
        m_menu.AppendMenuA(MF_STRING, SC_MINIMIZE,
                           TranslateText(TRANSLATABLE("SystemMenu", "最小化(&N)")));
        m_menu.AppendMenuA(MF_SEPARATOR);
    }
    m_menu.AppendMenuA(MF_STRING, SC_CLOSE,
                       TranslateText(TRANSLATABLE("SystemMenu", "閉じる(&C)")));
}

void CSystemMenu::Open(const QPoint& globalPos) {
    m_menu.m_pMenu->popup(globalPos);
}

CMenu::~CMenu() {
    // A popup menu that never opened is still this object's.
    if (m_hWndOwner == nullptr)
        delete m_pMenu;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_pMenu != nullptr)
        return FALSE;
    m_pMenu = new QMenu;
    return TRUE;
}

BOOL CMenu::AppendMenuA(UINT nFlags, std::uintptr_t nIDNewItem, const char* lpszNewItem) {
    if (m_pMenu == nullptr)
        return FALSE;
    if ((nFlags & MF_SEPARATOR) != 0) {
        m_pMenu->addSeparator();
        return TRUE;
    }
    QAction* pAction = m_pMenu->addAction(DisplayText(lpszNewItem != nullptr ? lpszNewItem : ""));
    pAction->setEnabled((nFlags & MF_GRAYED) == 0);
    if ((nFlags & MF_CHECKED) != 0) {
        pAction->setCheckable(true);
        pAction->setChecked(true);
    }
    const auto nId = static_cast<WPARAM>(nIDNewItem);
    if (m_hWndOwner == nullptr) {
        pAction->setData(QVariant::fromValue(static_cast<qulonglong>(nId)));
        return TRUE;
    }
    const HWND hWnd = m_hWndOwner;
    // Posted, as the choice of a menu entry is: the command runs once the menu
    // has closed and its own event handling is over.
    QObject::connect(pAction, &QAction::triggered, pAction,
                     [hWnd, nId] { PostMessageA(hWnd, WM_SYSCOMMAND, nId, 0); });
    QList<QKeySequence> keys;
    if (m_pKeys != nullptr) {
        for (const AcceleratorEntry& entry : m_pKeys->entries) {
            if (entry.nMessage == WM_SYSCOMMAND && entry.nCommand == nIDNewItem)
                keys << QKeySequence(QString::fromLatin1(entry.pszKey), QKeySequence::PortableText);
        }
    }
    if (!keys.isEmpty()) {
        // The window's action too, so that its keys work while the menu is
        // closed; shown in the menu, which the desktop's theme may not do
        // for a menu that opens where it is asked for.
        pAction->setShortcuts(keys);
        pAction->setShortcutVisibleInContextMenu(true);
        m_pWindow->addAction(pAction);
    }
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(int x, int y, CWnd* pWnd) {
    if (m_pMenu == nullptr || m_hWndOwner != nullptr || pWnd == nullptr)
        return FALSE;
    QMenu* pMenu = m_pMenu;
    m_pMenu = nullptr;
    const HWND hWnd = pWnd->m_hWnd;
    QObject::connect(pMenu, &QMenu::triggered, pMenu, [hWnd](QAction* pAction) {
        PostMessageA(hWnd, WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(pAction->data().toULongLong()), 0), 0);
    });
    // It goes once its choice, which comes as it hides, is over.
    QObject::connect(pMenu, &QMenu::aboutToHide, pMenu, &QObject::deleteLater);
    // Over the window it belongs to, as a transient popup of it.
    if (QWidget* pOwner = WidgetOf(pWnd); pOwner != nullptr)
        pMenu->setParent(pOwner, pMenu->windowFlags());
    pMenu->popup(QPoint(x, y));
    return TRUE;
}
