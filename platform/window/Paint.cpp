/*
 * Lets a paint handler draw through an HDC that wraps a QPainter; outside a paint event the HDC
 * stays null and DrawIcon returns FALSE.
 */
#include "platform/window/Paint.h"

#include "platform/window/GdiObjects.h"
#include "platform/window/NativeWindow.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

struct HDC__ {
    QPainter painter;
};

CPaintDC::CPaintDC(CWnd* pWnd) : m_hDC(nullptr) {
    // Qt paints a widget only inside its paint event; elsewhere there is
    // nothing to paint on.
    CNativeWindow* pNative = NativeOf(pWnd);
    if (pNative == nullptr || pNative->CurrentPaintEvent() == nullptr)
        return;
    m_hDC = new HDC__;
    m_hDC->painter.begin(pNative->Widget());
}

CPaintDC::~CPaintDC() {
    // Destroying the QPainter ends the painting; a null HDC is fine here.
    delete m_hDC;
}

QPainter* PainterOf(HDC hDC) {
    // A painter whose begin() failed is inactive and counts as no HDC.
    return hDC != nullptr && hDC->painter.isActive() ? &hDC->painter : nullptr;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    QPainter* pPainter = PainterOf(hDC);
    if (pPainter == nullptr || hIcon == nullptr)
        return FALSE;
    pPainter->drawPixmap(x, y, hIcon->large);
    return TRUE;
}

int GetSystemMetrics(int nIndex) {
    return nIndex == SM_CXICON || nIndex == SM_CYICON ? 32 : 0;
}
