#include "platform/window/SystemMenu.h"

#include "platform/system/messages/WindowHandle.h"
#include "platform/system/messages/WindowMessages.h"
#include "platform/system/text/Translation.h"
#include "platform/window/DisplayText.h"

#include <QMenu>

CSystemMenu::CSystemMenu(QWidget* pWindow, HWND hWnd, bool bMinimizeBox) {
    // A child of the window: it goes when the window goes.
    m_menu.m_pMenu = new QMenu(pWindow);
    m_menu.m_hWndOwner = hWnd;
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
    return TRUE;
}
