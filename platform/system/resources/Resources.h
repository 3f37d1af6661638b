#pragma once
// The program's resources as data: dialog templates, the dialog initialisation
// data that fills their lists, the string table, the icons and the dialogs'
// keys. Texts are narrow
// text as the sources hold them (UTF-8), in the source language: the windows
// and LoadStringA show each in the language of the program's texts. One module of resources is in
// use at a time; the executable (or a test) names it before the first window opens.

#include "platform/system/base/WinTypes.h"

#include <span>

// The window class of a control; its style word says which kind of that class
// it is (a check box or a group box is a button, an icon is a static).
enum class ControlClass { Button, Edit, Static, ComboBox, ListBox };

// A control of a dialog template. Positions and sizes are in dialog units.
struct DialogItem {
    int nId; // -1 for a control that nothing addresses
    ControlClass nClass;
    const char* pszText; // null for none
    UINT nIconId;        // the icon of an SS_ICON static, else 0
    short nX;
    short nY;
    short nWidth;
    short nHeight;
    DWORD dwStyle;
};

// A dialog: its client area, in dialog units of its font, and its controls in
// creation order, which is also the order of the tab key.
struct DialogTemplate {
    UINT nId;
    const char* pszCaption;
    const char* pszFont; // face name, asked for first
    WORD wPointSize;
    short nX;
    short nY;
    short nWidth;
    short nHeight;
    DWORD dwStyle;
    DWORD dwExStyle;
    std::span<const DialogItem> items;
    // The context of its texts in the catalogues (TRANSLATABLE's first
    // argument), or null: the source text alone finds each translation.
    const char* pszContext;
};

// One step of a dialog's initialisation data: a message with a text, sent to a
// control before the dialog's own set-up runs.
struct DialogInitEntry {
    int nIdc;
    WORD wMessage; // WIN16_CB_ADDSTRING adds the text as the combo box's next item
    const char* pszText;
};
constexpr WORD WIN16_CB_ADDSTRING = 0x0403;

struct DialogInit {
    UINT nDialogId;
    std::span<const DialogInitEntry> entries;
};

struct StringResource {
    UINT nId;
    const char* pszText;
};

// One picture of an icon: a PNG image of nSize by nSize pixels.
struct IconImage {
    int nSize;
    std::span<const unsigned char> png;
};

// An icon with its pictures, one per size.
struct IconResource {
    UINT nId;
    std::span<const IconImage> images;
};

// A key of a dialog, in Qt's portable notation ("F1", "Ctrl+,", "Alt+Left"),
// whichever of its controls has the focus. With nMessage WM_SYSCOMMAND it
// chooses the entry of the dialog's system menu with the command id nCommand;
// with WM_COMMAND it gives the dialog the command nCommand, as a menu's entry
// would, with the notification code ACCELERATOR_COMMAND. A command may have
// several keys.
struct AcceleratorEntry {
    UINT nMessage;
    UINT nCommand;
    const char* pszKey;
};

// The keys of the dialog made from the template nDialogId; the system menu
// shows a command's first key beside its entry.
struct AcceleratorTable {
    UINT nDialogId;
    std::span<const AcceleratorEntry> entries;
};

struct ResourceModule {
    std::span<const DialogTemplate> dialogs;
    std::span<const DialogInit> dialogInits;
    std::span<const StringResource> strings;
    std::span<const IconResource> icons;
    std::span<const AcceleratorTable> accelerators;
};

using HINSTANCE = const ResourceModule*;

void AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AfxGetResourceHandle();

// Lookups by id in a module; null when the module or the id is missing.
const DialogTemplate* FindDialogTemplate(HINSTANCE hInstance, UINT nId);
const DialogInit* FindDialogInit(HINSTANCE hInstance, UINT nId);
const char* FindStringResource(HINSTANCE hInstance, UINT nId);
const IconResource* FindIconResource(HINSTANCE hInstance, UINT nId);
const AcceleratorTable* FindAcceleratorTable(HINSTANCE hInstance, UINT nDialogId);
