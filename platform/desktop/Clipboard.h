#pragma once
// The desktop's clipboard, used as the Windows clipboard is: open it,
// empty it, place what it is to hold, close it. What is placed between an open
// and a close reaches the desktop together at the close. For the
// user-interface thread of a Qt application only.
//
// What other programs see:
// - CF_TEXT: the text's bytes (up to its zero byte), unchanged, as plain text.
// - A file list: the files' URIs as "text/uri-list", as
//   "x-special/gnome-copied-files" ("copy" or "cut", then the URIs) and as
//   "application/x-kde-cutselection" ("1" for a cut, "0" for a copy), so that
//   file managers paste a copy or a move. Those forms only, never as text: a
//   paste into a text field takes nothing (see ClipboardTargets.h).

#include "platform/system/base/WinTypes.h"
#include "platform/system/memory/GlobalMemory.h"

#include <string>
#include <vector>

constexpr UINT CF_TEXT = 1;

// Opens the clipboard. FALSE while another holder has it open: this program
// (an open without a close), another copy of it, or a test (ClipboardLock.h).
// No window becomes the clipboard's owner: the desktop's clipboard has none.
BOOL OpenClipboard(HWND);

// Drops everything placed, so that the close leaves only what is placed from
// now on. FALSE when the clipboard is not open.
BOOL EmptyClipboard();

// Places the block as the clipboard's text and takes it over: the caller must
// neither touch nor free it again. Null on failure, and the block stays the
// caller's: the clipboard is not open, the format is not CF_TEXT, the handle
// names no block, or the text has no zero byte.
HGLOBAL SetClipboardData(UINT uFormat, HGLOBAL hMem);

// What a paste of the files in a file manager does with them.
enum class FilePaste { Copy, Move };

// Places the files, by their paths (a relative one is taken from the current
// folder), for a paste that copies or moves them. FALSE, with nothing placed,
// when the clipboard is not open or a path is empty.
BOOL SetClipboardFiles(const std::vector<std::string>& paths, FilePaste paste);

// Hands what was placed to the desktop (an emptied clipboard with nothing
// placed is left empty) and lets others open it. FALSE when it was not open.
BOOL CloseClipboard();
