#pragma once
// Where the settings file of the window lies.

#include <string>

// For an executable in strExeFolder (a full path that ends in its separator),
// in this order:
// - the executable's folder holds velbrina.ini: that file (portable use);
// - the executable runs from pszInstalledBinFolder, the folder an install puts
//   it in, or from a folder the user may not write (an install moved to another
//   prefix, /opt, a read-only image): $XDG_CONFIG_HOME/velbrina/velbrina.ini,
//   or ~/.config/velbrina/velbrina.ini when XDG_CONFIG_HOME is unset, empty or
//   not absolute, since such a program cannot keep its settings beside itself;
// - otherwise (the build tree, a copied folder the user may write):
//   velbrina.ini beside the executable.
std::string SettingsPathFor(const std::string& strExeFolder, const char* pszInstalledBinFolder);
