#pragma once
// The clipboard is "open" while its holder has this advisory lock. Every copy
// of the program on the same display takes the same lock file, so one copy's
// open clipboard makes another's OpenClipboard fail, as the clipboard's users
// expect. The file lives in $XDG_RUNTIME_DIR, or else in /tmp under a name of
// the user's own, and is named after the display.

#include <string>

// The lock file for the display in the environment ($WAYLAND_DISPLAY, else
// $DISPLAY).
std::string ClipboardLockPath();

class CClipboardLock {
  public:
    CClipboardLock() = default;
    ~CClipboardLock() { Release(); }
    CClipboardLock(const CClipboardLock&) = delete;
    CClipboardLock& operator=(const CClipboardLock&) = delete;

    // Takes the lock without waiting. False while any other holder, in this
    // process or another, has it (or when the lock file cannot be opened).
    bool TryAcquire();
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};
