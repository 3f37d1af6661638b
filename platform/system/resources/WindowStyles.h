#pragma once
// Style bits of dialog templates and their controls. Only the bits that change
// how a window looks or behaves here are named; a template may carry others.

#include "platform/system/base/WinTypes.h"

// Every window.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_SYSMENU = 0x00080000;
// The same bit means a group start on a control and a minimise box on a dialog.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Dialogs.
constexpr DWORD DS_SETFONT = 0x00000040;
constexpr DWORD DS_MODALFRAME = 0x00000080;

// Edit fields.
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;

// Buttons: the low four bits are the kind (0: a push button).
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_GROUPBOX = 0x0007;

// Combo boxes: the low two bits are the kind.
constexpr DWORD CBS_TYPEMASK = 0x0003;
constexpr DWORD CBS_DROPDOWN = 0x0002;     // an edit field with a list
constexpr DWORD CBS_DROPDOWNLIST = 0x0003; // a list only
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;

// Static controls: the low five bits are the kind.
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_LEFT = 0x0000;     // left-aligned text that wraps at word breaks
constexpr DWORD SS_ICON = 0x0003;     // the icon that the template's text names
constexpr DWORD SS_NOPREFIX = 0x0080; // "&" is shown as it is, not as an access key
