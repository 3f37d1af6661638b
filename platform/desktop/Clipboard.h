#pragma once
// The desktop's clipboard, used as the Windows clipboard is: open it,
// empty it, place one block per format, close it. The blocks placed between an
// open and a close reach the desktop together at the close. For the
// user-interface thread of a Qt application only.
//
// What other programs see:
// - CF_TEXT: the text's bytes (up to its zero byte), unchanged, as plain text.
// - CF_HDROP: the file list as "text/uri-list", as "x-special/gnome-copied-files"
//   ("copy" or "cut", then the URIs) and as "application/x-kde-cutselection"
//   ("1" for a cut, "0" for a copy), so that file managers paste a copy or a
//   move; a cut is a "Preferred DropEffect" block that holds the move bit (2).
// - CF_HDROP and every registered format also travel as the raw block, byte for
//   byte, under the target name "CF_HDROP" or the format's registered name.
// - A file list is offered in those formats only, never as text: a paste into a
//   text field takes nothing (see ClipboardTargets.h).

#include "platform/system/base/WinTypes.h"
#include "platform/system/memory/GlobalMemory.h"

#include <cstddef>

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_HDROP = 15;

// A CF_HDROP block is a DROPFILES list: a header of DROPFILES_SIZE bytes, whose
// first DWORD (little-endian) is the offset of the first path and whose last
// (fWide) is 0 for narrow paths, then each path with its zero, then one more zero.
constexpr std::size_t DROPFILES_SIZE = 20;
// The registered format that goes with a CF_HDROP block and says whether a paste
// copies or moves the files (a DWORD).
constexpr char CFSTR_PREFERREDDROPEFFECT[] = "Preferred DropEffect";

// The number of a named format: the same name (letter case aside) gives the
// same number every time. 0 for a null or empty name.
UINT RegisterClipboardFormatA(const char* pszFormat);

// Opens the clipboard. FALSE while another holder has it open: this program
// (an open without a close), another copy of it, or a test (ClipboardLock.h).
// No window becomes the clipboard's owner: the desktop's clipboard has none.
BOOL OpenClipboard(HWND);

// Drops every format, so that the close leaves only what is placed from now on.
// FALSE when the clipboard is not open.
BOOL EmptyClipboard();

// Places the block under the format and takes it over: the caller must neither
// touch nor free it again. Null on failure, and the block stays the caller's:
// the clipboard is not open, the format is neither CF_TEXT, CF_HDROP nor
// registered, the handle names no block, a text has no zero byte, or a file
// list is not a narrow DROPFILES list.
HGLOBAL SetClipboardData(UINT uFormat, HGLOBAL hMem);

// Hands what was placed to the desktop (an emptied clipboard with nothing
// placed is left empty) and lets others open it. FALSE when it was not open.
BOOL CloseClipboard();
