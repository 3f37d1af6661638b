#include "platform/system/messages/WindowMessages.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"

namespace {

// The desktop's keys for help, the preferences and closing a window; Esc
// closes it too, as the dialog's cancel.
const AcceleratorEntry kMainKeys[] = {
    {WM_SYSCOMMAND, SC_CLOSE, "Ctrl+W"},
    {WM_SYSCOMMAND, SC_CLOSE, "Ctrl+Q"},
    {WM_SYSCOMMAND, IDM_ABOUTBOX, "F1"},
    {WM_SYSCOMMAND, IDM_OPTIONS, "Ctrl+,"},
    // Back and forward through the window's draws, as in a browser.
    {WM_COMMAND, ID_DRAW_PREVIOUS, "Alt+Left"},
    {WM_COMMAND, ID_DRAW_NEXT, "Alt+Right"},
};

} // namespace

const AcceleratorTable g_mainAccelerators = {IDD_MAIN, kMainKeys};
