#pragma once
// The clipboard is "open" while its holder has this advisory lock. Every copy
// of the program on the same display takes the same lock file, so one copy's
// open clipboard makes another's OpenClipboard fail, as the clipboard's users
// expect. The file is named after the display and lives in a folder that only
// the user controls: $XDG_RUNTIME_DIR, or else the program's folder in the
// user's cache ($XDG_CACHE_HOME/velbrina, ~/.cache/velbrina by default).

#include "platform/system/files/FileLock.h"
#include "platform/system/files/PrivateFolder.h"

#include <string>

// The lock file for the display in the environment ($WAYLAND_DISPLAY, else
// $DISPLAY); empty when the environment names neither folder.
std::string ClipboardLockPath();

class CClipboardLock : public CFileLock {
  public:
    // Opens the clipboard, taking the lock without waiting. False only while
    // another holder, in this process or another, has the lock (or this one
    // has it open already). When the lock file cannot be had in a private
    // folder, no other copy can be told of this one: the clipboard opens
    // without the lock rather than never, so that a copy does not fail in
    // silence for the sake of its lock.
    bool TryAcquire();
    // True from a TryAcquire that gave true until the Close.
    bool IsOpen() const { return IsHeld() || m_bOpenUnlocked; }
    void Close();

  private:
    bool m_bOpenUnlocked = false;
};
