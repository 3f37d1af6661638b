#pragma once
// Menus: a window's system menu (CWnd::GetSystemMenu), and menus that the
// program makes and opens at a point (a control's menu, from WM_CONTEXTMENU).

#include "platform/system/base/WinTypes.h"

#include <cstdint>

class CWnd;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_SEPARATOR = 0x0800;

struct AcceleratorTable;
class QMenu;
class QWidget;

class CMenu {
  public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Makes this an empty menu that opens at a point (TrackPopupMenu).
    BOOL CreatePopupMenu();

    // MF_SEPARATOR adds a separator line; MF_STRING an entry with the text
    // (an "&" marks its access key; after a tab, the key that gives the same
    // command, shown at the right), greyed with MF_GRAYED, with a check mark
    // with MF_CHECKED. Choosing it sends WM_SYSCOMMAND with nIDNewItem to the
    // window of a system menu, whose keys for that command choose it too (the
    // first shows beside it); a popup menu's sends WM_COMMAND, code 0.
    BOOL AppendMenuA(UINT nFlags, std::uintptr_t nIDNewItem = 0, const char* lpszNewItem = nullptr);

    // Opens the popup menu with its top left corner at x, y (screen pixels),
    // for pWnd, which a choice reaches, posted, once the menu has closed.
    // Returns at once; the menu now belongs to the window system, and this
    // object is empty again.
    BOOL TrackPopupMenu(int x, int y, CWnd* pWnd);

  private:
    friend class CSystemMenu;
    QMenu* m_pMenu = nullptr;
    // The system menu's window; null for a popup menu, which this object owns
    // until it opens.
    HWND m_hWndOwner = nullptr;
    QWidget* m_pWindow = nullptr;
    const AcceleratorTable* m_pKeys = nullptr;
};
