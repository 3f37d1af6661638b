#pragma once
// Modal message boxes that the user must answer.

#include "platform/system/base/WinTypes.h"
#include "platform/system/messages/DialogIds.h"

// Buttons (the low four bits of the type).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_YESNO = 0x4;
// Icon.
constexpr UINT MB_ICONWARNING = 0x30;
// Default button: the first unless this asks for the second.
constexpr UINT MB_DEFBUTTON2 = 0x100;

// The answers are IDOK, IDYES and IDNO.

// Shows a box over the window of hWnd (none when hWnd names no window) with the
// text and caption as plain text, the buttons, icon and default button that
// uType asks for, and returns the button pressed. Returns 0 at once, showing
// nothing, for a type with other buttons than OK or Yes/No.
int MessageBoxA(HWND hWnd, const char* lpText, const char* lpCaption, UINT uType);

// A box without an owner, captioned with the program's name (AfxGetAppName). A box with an OK
// button and no icon asked for gets the warning icon. The help context id is accepted and not used:
// there is no help file.
int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT = 0);
