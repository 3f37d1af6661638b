#pragma once
// What icon and painting handles name. Internal to the window layer.

#include "platform/window/Icon.h"
#include "platform/window/Paint.h"

#include <QPixmap>

class QPainter;

struct HICON__ {
    QPixmap large; // SM_CXICON x SM_CYICON
    QPixmap small;
};

// The painter behind a handle of CPaintDC; null when it paints nothing.
QPainter* PainterOf(HDC hDC);
