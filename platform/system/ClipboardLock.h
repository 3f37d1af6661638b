#pragma once
// The clipboard is "open" while its holder has this advisory lock. Every copy
// of the program on the same display takes the same lock file, so one copy's
// open clipboard makes another's OpenClipboard fail, as the clipboard's users
// expect. The file lives in $XDG_RUNTIME_DIR, or else in the folder
// /tmp/velbrina-<uid>/, and is named after the display.

#include "platform/system/FileLock.h"

#include <string>

// The lock file for the display in the environment ($WAYLAND_DISPLAY, else
// $DISPLAY).
std::string ClipboardLockPath();

// Makes the folder (mode 0700) unless it is there, and tells whether it is a
// folder of this user's that no other user may write into: then nobody else
// can make or hold a file in it. A symbolic link in its place does not count.
bool MakePrivateFolder(const std::string& strFolder);

class CClipboardLock : public CFileLock {
  public:
    // Takes the lock without waiting. False while any other holder, in this
    // process or another, has it, or when the lock file cannot be opened: so
    // too when /tmp/velbrina-<uid> is not a private folder of this user's.
    bool TryAcquire();
};
