#include "platform/system/files/ModuleFileName.h"

#include "platform/system/base/SystemCall.h"

DWORD GetModuleFileNameA(void* hModule, std::string& strPath) {
    strPath.clear();
    // The program is one executable: there is no other module to name.
    if (hModule || !ReadLinkTarget("/proc/self/exe", strPath))
        return 0;
    return static_cast<DWORD>(strPath.size());
}
