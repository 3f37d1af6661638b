#pragma once
// Where a running module lives on disk.

#include "platform/system/WinTypes.h"

#include <string>

// Sets `strPath` to the full path of the module (null: the running executable)
// and returns its length; 0 on failure, leaving `strPath` empty.
DWORD GetModuleFileNameA(void* hModule, std::string& strPath);
