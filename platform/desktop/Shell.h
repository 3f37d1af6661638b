#pragma once
// The shell's verbs on a file or folder, met by the Linux desktop:
// - "open": `xdg-open PATH`, which opens a file with its type's program and a
//   folder in the file manager. With a working folder, a program that the system
//   runs (RunnableProgram.h) is started directly in that folder; any other file
//   goes to xdg-open, started in that folder.
// - "explore": on a file, the file manager's org.freedesktop.FileManager1
//   ShowItems, which opens its folder with the file selected; where the file
//   manager refuses that, ShowFolders on the file's folder. On a folder,
//   ShowFolders. `xdg-open FOLDER` when no file manager takes the request.
// - "properties": ShowItemProperties; our own properties window over the owner
//   window when no file manager takes the request.
// Every request carries a startup id (StartupId.h), so that the window it
// opens can come in front of ours; the id is given again when a request falls
// back, since the user asked once.
// Programs are started from an argument vector (no shell ever reads a path),
// detached (never waited for), and are given absolute paths, which cannot be
// read as options. A path that names nothing starts nothing. The file manager's
// answer is awaited in the background for at most 5 s, so the window never
// waits on the bus. Nothing shows an error. For the user-interface thread.

#include "platform/system/base/WinTypes.h"

// The program that opens shows its window in its own way: the show command is
// accepted and not used.
constexpr int SW_SHOWNORMAL = 1;

constexpr DWORD SEE_MASK_INVOKEIDLIST = 0x0000000C;
constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x00000400;

// TRUE once the request is carried out or handed on. Unlike the first
// platform's, which gives an instance handle or an error code, only whether it
// went ahead: FALSE, starting nothing, for a path that names nothing, an
// unknown verb, a request with parameters (none are supported) or a program
// that could not be started.
BOOL ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile, const char* lpParameters,
                   const char* lpDirectory, int);

// A request for ShellExecuteExA. fMask is accepted; errors are never shown here
// anyway, whether SEE_MASK_FLAG_NO_UI is given or not. lpVerb null means "open".
// The record has no hInstApp: the result is the call's own.
struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    DWORD fMask;
    HWND hwnd;
    const char* lpVerb;
    const char* lpFile;
    const char* lpParameters;
    const char* lpDirectory;
    int nShow;
};

// Carries out the request as ShellExecuteA does, with its result. FALSE, doing
// nothing, when cbSize is not the record's size.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);
