// velbrina: the main window, run until the user closes it. Reads no arguments.

#include "platform/system/Mbcs.h"
#include "platform/system/Resources.h"
#include "platform/window/WinApp.h"
#include "res/ProgramResources.h"

int main(int argc, char** argv) {
    // Multibyte scans work in the code set of the user's locale.
    _setmbcp(_MB_CP_ANSI);
    AfxSetResourceHandle(ProgramResources());
    return AfxWinMain(argc, argv);
}
