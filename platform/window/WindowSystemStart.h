#pragma once
// Brings up the window system for a program that shows windows.

#include <QApplication>
#include <memory>

// The application object, connected to the display. Where no display can be
// reached (neither an X11 nor a Wayland session), Qt ends the process with
// advice to reinstall it; instead this says in one line of the program's texts
// (already loaded) that the program needs a graphical session, and exits with
// status 1. Qt's other messages while it starts reach its usual output once it
// has started.
std::unique_ptr<QApplication> StartWindowSystem(int& argc, char** argv);
