#pragma once
// File attributes as the program tests them: whether a path names anything that
// can be read, and whether that is a folder. Symbolic links are followed.

#include "platform/system/base/WinTypes.h"

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
// A file that its owner may not write: the owner's own write bit is off.
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
// Anything that is not a folder: a file, a device, a pipe, a socket.
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_READONLY or FILE_ATTRIBUTE_NORMAL (a
// file that has neither), or INVALID_FILE_ATTRIBUTES when the path names
// nothing or its status cannot be read (a dangling link, a folder on the way
// that may not be searched).
DWORD GetFileAttributesA(const char* pszPath);

// Whether the path names a regular file (links followed): no folder, device,
// pipe or socket.
bool IsFile(const char* pszPath);

// Whether both paths name one file or folder however they are spelled (/bin and
// /usr/bin on a merged system, a folder reached through a link): false when
// either names nothing.
bool IsSameFile(const char* pszA, const char* pszB);

// Whether this user may make files in the folder: its permissions, the user's
// groups and a read-only mount all count, as the kernel judges them.
bool UserMayMakeFilesIn(const char* pszFolder);
