#pragma once
// The folder browser: a modal folder chooser over the owner window that gives
// back a file-system folder, or nothing when the user cancels. While it is open
// the application's posted messages are still dispatched, so a search that ends
// meanwhile is handled with the chooser on screen.

#include "platform/system/base/WinTypes.h"
#include "platform/system/messages/WindowHandle.h"

#include <string>

// What the browser hands back: one chosen folder. Opaque to callers; free it
// with CoTaskMemFree.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;

// Notifications of the browser's callback.
constexpr UINT BFFM_INITIALIZED = 1; // the browser is set up and about to be shown
// Message sent (SendMessageA, WindowHandle.h) to the browser's window: with
// wParam TRUE and lParam a zero-terminated path text, selects that folder and
// brings it into view. A text that names no folder selects nothing and the
// browser keeps its own default. The browser answers every message with 0.
constexpr UINT BFFM_SETSELECTIONA = 0x466;

// Only a file-system folder can be confirmed. The chooser offers nothing else,
// so this always holds; the flag is accepted for the callers that ask for it.
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;

// Called on the user-interface thread with the browser's own window handle, the
// notification code, its parameter and the record's lParam. The result is unused.
using BFFCALLBACK = int (*)(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

// The display name is a std::string, not a buffer of MAX_PATH bytes.
struct BROWSEINFOA {
    HWND hwndOwner;              // the chooser's owner, or null
    LPITEMIDLIST pidlRoot;       // must be null: the tree always starts at the file system's root
    std::string* pszDisplayName; // if set, receives the chosen folder's name
    const char* lpszTitle;       // the chooser's title, narrow text
    UINT ulFlags;                // BIF_RETURNONLYFSDIRS
    BFFCALLBACK lpfn;            // may be null
    LPARAM lParam;               // handed to lpfn as its last argument
    int iImage;                  // written by the browser: 0, it has no image list
};

// Runs the chooser modally. Returns the chosen folder, or null when cancelled.
LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* lpbi);

// Writes the folder's full path (narrow bytes, of any length) and returns TRUE;
// FALSE, with the text untouched, when there is no item. It fills a
// std::string, not a buffer of MAX_PATH bytes, so no path is too long for it.
BOOL SHGetPathFromIDListA(LPITEMIDLIST pidl, std::string* pstrPath);

// Frees what SHBrowseForFolderA returned; null is allowed.
void CoTaskMemFree(LPITEMIDLIST pidl);
