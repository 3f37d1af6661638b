#pragma once
// What lets a window that another program opens at our request come in front
// of ours. A window manager that keeps windows from stealing the focus gives a
// new window the focus only when it can tell that the user asked for it.
// - X11: a startup id as the startup-notification protocol forms it, new for
//   each request and ending in "_TIME" and the X server's time of the user's
//   last key or button in this program. A file manager takes it as its call's
//   startup id; a started program finds it in DESKTOP_STARTUP_ID.
// - Wayland: the compositor hands out activation tokens (xdg-activation), and
//   Qt 6.4 asks for them for its own windows only: it has no public call that
//   asks one for another program. There is then no id, and the compositor
//   alone decides where the new window opens.
// For the user-interface thread.

#include "platform/system/process/DetachedProcess.h"

#include <string>

// A new id for one request; empty where there is none (Wayland, no display).
// Without a key or button seen yet it has no "_TIME": a time of 0 would tell
// the window manager not to give the new window the focus at all.
std::string NewStartupId();

// A started program's environment for the id: it in DESKTOP_STARTUP_ID, and
// never the DESKTOP_STARTUP_ID or XDG_ACTIVATION_TOKEN that this process was
// started with, which were for our own window.
EnvironmentChanges StartupEnvironment(const std::string& strStartupId);
