#pragma once
// The application object: its start-up runs the main window for the whole
// life of the program.

#include "platform/window/WinApp.h"

class CDrawApp : public CWinApp {
  public:
    CDrawApp();

    // The FOLDER of the command line, set before the start-up runs: shown in
    // the main window's folder field when it names a folder.
    bool m_bFolderArgument = false;
    CString m_strFolderArgument;
    // --draw: the main window draws once it is open, unless the FOLDER given
    // names nothing.
    bool m_bDrawArgument = false;

    // Points the settings at velbrina.ini (beside the executable, or per user
    // for an installed copy), runs the main window modally and returns FALSE,
    // so that the application ends.
    BOOL InitInstance() override;
};

extern CDrawApp g_app;
