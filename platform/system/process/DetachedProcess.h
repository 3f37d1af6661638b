#pragma once
// Starting another program without ever waiting for it: the program runs in a
// session of its own and is not this process's child, so nothing is left to
// reap and a program that runs for hours never holds the window up.

#include <string>
#include <utility>
#include <vector>

// Variables that a started program gets in place of this process's own of the
// same names, as name and value: a name with the empty value is left out of its
// environment.
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

// Runs argv[0] with the arguments argv, as given: no shell reads them. A
// program name without '/' is looked up on PATH. pszFolder, when not null, is
// the program's working folder. The program gets this process's environment
// with the changes. True once the program is running; false when it could not
// be found or started, or the folder could not be entered.
bool StartDetached(const std::vector<std::string>& argv, const char* pszFolder,
                   const EnvironmentChanges& changes = {});
