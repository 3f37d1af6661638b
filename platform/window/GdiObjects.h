#pragma once
// What icon and painting handles name. Internal to the window layer.

#include "platform/window/Icon.h"
#include "platform/window/Paint.h"

#include <QIcon>
#include <QPixmap>

class QPainter;

struct HICON__ {
    QPixmap large; // SM_CXICON x SM_CYICON
    QPixmap small; // 16 x 16
    QIcon every;   // every picture of the icon, for the window system to choose from
};

// The painter behind a handle of CPaintDC; null when it paints nothing.
QPainter* PainterOf(HDC hDC);
