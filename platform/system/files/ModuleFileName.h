#pragma once
// Where a running module lives on disk.

#include "platform/system/base/WinTypes.h"

#include <string>

// Sets `strPath` to the full path of the running executable (hModule null) and
// returns its length; 0 on failure, leaving `strPath` empty. The path is a
// std::string of any length, not a buffer that a long path would cut; there is
// no other module than the executable, so any other hModule fails.
DWORD GetModuleFileNameA(void* hModule, std::string& strPath);
