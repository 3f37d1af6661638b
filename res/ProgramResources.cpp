/*
 * Gathers the separately defined dialogs, strings, icon and keys into one module and returns its
 * address.
 */
#include "res/ProgramResources.h"

HINSTANCE ProgramResources() {
    // Built on first use, after every part has been initialised.
    static const DialogTemplate dialogs[] = {g_aboutDialog, g_mainDialog, g_optionsDialog};
    // These arrays and the module are static because the address returned is used after the call
    // ends; a new resource must be listed here too.
    static const DialogInit dialogInits[] = {g_mainDialogInit};
    static const StringResource strings[] = {g_aboutMenuString,         g_noSuchFolderString,
                                             g_settingsNotSavedString,  g_optionsMenuString,
                                             g_historyNotClearedString, g_folderNotListedString};
    static const IconResource icons[] = {g_mainIcon};
    static const AcceleratorTable accelerators[] = {g_mainAccelerators};
    static const ResourceModule module = {dialogs, dialogInits, strings, icons, accelerators};
    return &module;
}
