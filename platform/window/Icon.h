#pragma once
// Icons of the program's resources.

#include "platform/system/resources/Resources.h"

struct HICON__;
using HICON = HICON__*;
// The cursor shown while a minimised window is dragged; an icon serves as one.
using HCURSOR = HICON;

// The icon with that id, shared and kept for the life of the process (it is
// never destroyed); null when the module has no such icon. Needs the
// application's window system to be up.
HICON LoadIconA(HINSTANCE hInstance, UINT nIDIcon);
