// The program's icon: a dark red stick that reaches from the upper left down
// into a yellow box in the lower right, both outlined in grey, on a bright
// green ground. Its images, from 16 to 256 pixels, are rendered at build time
// from the drawing in data/icons.

#include "res/MainIconImages.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"

const IconResource g_mainIcon = {IDR_MAINFRAME, kIconImages};
