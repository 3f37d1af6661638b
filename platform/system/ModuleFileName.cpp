#include "platform/system/ModuleFileName.h"

#include <unistd.h>
#include <utility>

DWORD GetModuleFileNameA(void* hModule, std::string& strPath) {
    strPath.clear();
    // The program is one executable: there is no other module to name.
    if (hModule)
        return 0;
    // readlink does not say how long the target is; a result that fills the
    // buffer may have been cut, so the buffer grows until it does not.
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t nLength = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (nLength < 0)
            return 0;
        if (static_cast<std::size_t>(nLength) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(nLength));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    strPath = std::move(buffer);
    return static_cast<DWORD>(strPath.size());
}
