#pragma once
// A dialog's system menu. Internal to the window layer.

#include "platform/window/Menu.h"

class QPoint;
class QWidget;

class CSystemMenu {
  public:
    // The menu of the window, with a minimise entry when it has a minimise
    // box, and Close; pKeys (may be null) are the window's keys for its
    // entries.
    CSystemMenu(QWidget* pWindow, HWND hWnd, bool bMinimizeBox, const AcceleratorTable* pKeys);
    CSystemMenu(const CSystemMenu&) = delete;
    CSystemMenu& operator=(const CSystemMenu&) = delete;

    CMenu* Menu() { return &m_menu; }
    void Open(const QPoint& globalPos);

  private:
    CMenu m_menu;
};
