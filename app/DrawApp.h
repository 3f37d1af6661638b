#pragma once
// The application object: its start-up runs the main window for the whole
// life of the program.

#include "platform/window/WinApp.h"

class CDrawApp : public CWinApp {
  public:
    // Points the settings at velbrina.ini beside the executable, runs the main
    // window modally and returns FALSE, so that the application ends.
    BOOL InitInstance() override;
};

extern CDrawApp g_app;
