// velbrina: the main window, run until the user closes it.

#include "app/CommandLine.h"
#include "app/DrawApp.h"
#include "app/SearchService.h"
#include "platform/system/resources/Resources.h"
#include "platform/system/text/Mbcs.h"
#include "platform/window/WinApp.h"
#include "res/ProgramResources.h"
#include "res/Version.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    // Answered before the window system comes up, so they work without a display.
    AppArguments args;
    std::string strError;
    if (!ParseAppArguments(argc, argv, args, strError)) {
        std::fprintf(stderr, "velbrina: %s (see --help)\n", strError.c_str());
        return 2;
    }
    if (args.bHelp || args.bVersion) {
        std::fputs(args.bHelp ? APP_HELP : "velbrina " VELBRINA_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // No window: what the desktop's search asks, answered on the session bus.
    if (args.bSearchService)
        return RunSearchService();
    g_app.m_bFolderArgument = args.bFolder;
    g_app.m_strFolderArgument = args.strFolder;
    g_app.m_bDrawArgument = args.bDraw;

    // Multibyte scans work in the code set of the user's locale.
    _setmbcp(_MB_CP_ANSI);
    AfxSetResourceHandle(ProgramResources());
    return AfxWinMain(argc, argv);
}
