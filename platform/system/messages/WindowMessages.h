#pragma once
// Window messages, notification codes and command ids that the windows of the
// program send, post and handle, with the values the callers rely on.

#include "platform/system/base/WinTypes.h"
#include "platform/system/messages/DialogIds.h"

// Window messages.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ICONERASEBKGND = 0x0027; // wParam: the HDC to erase
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_SETICON = 0x0080;    // wParam: ICON_BIG or ICON_SMALL, lParam: the HICON
constexpr UINT WM_COMMAND = 0x0111;    // wParam: MAKEWPARAM(id, code), lParam: the control's HWND
constexpr UINT WM_SYSCOMMAND = 0x0112; // wParam: the command id
constexpr UINT WM_TIMER = 0x0113;      // wParam: the timer's id
constexpr UINT WM_DROPFILES = 0x0233;  // wParam: the HDROP
// A control's menu asked for, by a right click, the Menu key or Shift+F10:
// wParam the control's HWND, lParam MAKELPARAM of the screen point where it
// opens.
constexpr UINT WM_CONTEXTMENU = 0x007B;
// The first message number free for a program's own messages.
constexpr UINT WM_APP = 0x8000;

// WM_SETICON.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// System commands. Only their upper twelve bits name the command.
constexpr UINT SC_COMMAND_BITS = 0xFFF0;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_CLOSE = 0xF060;

// Button notification and messages.
constexpr UINT BN_CLICKED = 0;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1; // wParam: the new state; any non-zero value checks
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

// The notification code of a command given by an accelerator's key; a menu's
// command comes with 0.
constexpr UINT ACCELERATOR_COMMAND = 1;

// Edit field notification: its text changed, by the user or the program.
constexpr UINT EN_CHANGE = 0x0300;

// Combo box messages.
constexpr UINT CB_ADDSTRING = 0x0143; // lParam: the item's zero-terminated text
constexpr UINT CB_GETCURSEL = 0x0147; // the selected index, or CB_ERR
constexpr UINT CB_SETCURSEL = 0x014E; // wParam: the index; one outside the list selects nothing
constexpr LRESULT CB_ERR = -1;

// List box messages.
constexpr UINT LB_ADDSTRING = 0x0180;    // lParam: the item's zero-terminated text; its index
constexpr UINT LB_DELETESTRING = 0x0182; // wParam: the index; the items left, or LB_ERR
constexpr UINT LB_SETCURSEL = 0x0186;    // wParam: the index; one outside the list selects nothing
constexpr UINT LB_GETCURSEL = 0x0188;    // the selected index, or LB_ERR
constexpr LRESULT LB_ERR = -1;

constexpr WORD LOWORD(WPARAM w) {
    return static_cast<WORD>(w & 0xFFFF);
}
constexpr WORD HIWORD(WPARAM w) {
    return static_cast<WORD>((w >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// The signed coordinates of a point that MAKELPARAM packed.
constexpr int GET_X_LPARAM(LPARAM l) {
    return static_cast<short>(l & 0xFFFF);
}
constexpr int GET_Y_LPARAM(LPARAM l) {
    return static_cast<short>((l >> 16) & 0xFFFF);
}
