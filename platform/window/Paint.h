#pragma once
// Painting a window from its WM_PAINT handler.

#include "platform/system/base/WinTypes.h"
#include "platform/window/Icon.h"

class CWnd;

struct HDC__;
using HDC = HDC__*;

// Begins painting the window on construction and ends it on destruction. Only
// meaningful inside the window's WM_PAINT handler; elsewhere it paints nothing.
class CPaintDC {
  public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }

  private:
    HDC m_hDC;
};

// Draws the icon's large image with its top left corner at x, y.
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);

constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

// SM_CXICON and SM_CYICON: the size of a large icon, 32 pixels. 0 for others.
int GetSystemMetrics(int nIndex);
