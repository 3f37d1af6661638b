#include "platform/system/messages/WindowMessages.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"

namespace {

// The desktop's keys for help, the preferences and closing a window; Esc
// closes it too, as the dialog's cancel.
const AcceleratorEntry kMainKeys[] = {
    {SC_CLOSE, "Ctrl+W"},
    {SC_CLOSE, "Ctrl+Q"},
    {IDM_ABOUTBOX, "F1"},
    {IDM_OPTIONS, "Ctrl+,"},
};

} // namespace

const AcceleratorTable g_mainAccelerators = {IDD_MAIN, kMainKeys};
