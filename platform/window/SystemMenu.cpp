#include "platform/window/SystemMenu.h"

#include "platform/system/messages/WindowHandle.h"
#include "platform/system/messages/WindowMessages.h"
#include "platform/system/resources/Resources.h"
#include "platform/system/text/Translation.h"
#include "platform/window/DisplayText.h"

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

BOOL CMenu::AppendMenuA(UINT nFlags, std::uintptr_t nIDNewItem, const char* lpszNewItem) {
    if (m_pMenu == nullptr)
        return FALSE;
    if ((nFlags & MF_SEPARATOR) != 0) {
        m_pMenu->addSeparator();
        return TRUE;
    }
    QAction* pAction = m_pMenu->addAction(DisplayText(lpszNewItem != nullptr ? lpszNewItem : ""));
    const HWND hWnd = m_hWndOwner;
    const auto nId = static_cast<WPARAM>(nIDNewItem);
    // Posted, as the choice of a menu entry is: the command runs once the menu
    // has closed and its own event handling is over.
    QObject::connect(pAction, &QAction::triggered, pAction,
                     [hWnd, nId] { PostMessageA(hWnd, WM_SYSCOMMAND, nId, 0); });
    QList<QKeySequence> keys;
    if (m_pKeys != nullptr) {
        for (const AcceleratorEntry& entry : m_pKeys->entries) {
            if (entry.nCommand == nIDNewItem)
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
