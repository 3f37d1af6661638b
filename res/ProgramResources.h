#pragma once
// The resources of the program, as one module of resources.

#include "platform/system/resources/Resources.h"

// What the executable names as its resources before its first window opens.
HINSTANCE ProgramResources();

// The parts of the module, one file each.
extern const DialogTemplate g_mainDialog;
extern const DialogInit g_mainDialogInit;
extern const DialogTemplate g_aboutDialog;
extern const DialogTemplate g_optionsDialog;
extern const StringResource g_aboutMenuString;
extern const StringResource g_noSuchFolderString;
extern const StringResource g_settingsNotSavedString;
extern const StringResource g_optionsMenuString;
extern const StringResource g_historyNotClearedString;
extern const StringResource g_folderNotListedString;
extern const IconResource g_mainIcon;
extern const AcceleratorTable g_mainAccelerators;
