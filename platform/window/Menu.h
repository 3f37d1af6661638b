#pragma once
// A window's system menu (CWnd::GetSystemMenu).

#include "platform/system/base/WinTypes.h"

#include <cstdint>

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;

struct AcceleratorTable;
class QMenu;
class QWidget;

class CMenu {
  public:
    // MF_SEPARATOR adds a separator line; MF_STRING an entry with the text
    // (an "&" marks its access key) whose choice sends WM_SYSCOMMAND with
    // nIDNewItem to the menu's window. The window's keys for that command
    // choose it too, and the first shows beside it.
    BOOL AppendMenuA(UINT nFlags, std::uintptr_t nIDNewItem = 0, const char* lpszNewItem = nullptr);

  private:
    friend class CSystemMenu;
    CMenu() = default;
    QMenu* m_pMenu = nullptr;
    HWND m_hWndOwner = nullptr;
    QWidget* m_pWindow = nullptr;
    const AcceleratorTable* m_pKeys = nullptr;
};
