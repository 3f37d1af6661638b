#include "app/SettingsPath.h"

#include "platform/system/FileAttributes.h"
#include "platform/system/SystemCall.h"
#include "platform/system/WinTypes.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr char kFileName[] = "velbrina.ini";

// The same folder however it is spelled: /bin and /usr/bin are one folder on a
// merged system, and a prefix may be reached through a link.
bool SameFolder(const std::string& strA, const char* pszB) {
    std::error_code error;
    return std::filesystem::equivalent(strA, pszB, error) && !error;
}

// Whether this user may make files in the folder: its permissions, the
// user's groups and a read-only mount all count, as the kernel judges them.
bool UserMayWrite(const std::string& strFolder) {
    return sys::faccessat(AT_FDCWD, strFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string HomeFolder() {
    const char* pszHome = std::getenv("HOME");
    if (pszHome != nullptr && *pszHome == PATH_SEPARATOR)
        return pszHome;
    const passwd* pEntry = getpwuid(getuid());
    return pEntry != nullptr && pEntry->pw_dir != nullptr ? pEntry->pw_dir : "";
}

std::string ConfigFolder() {
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    // A relative value is invalid and is ignored, as the base directories say.
    if (pszConfig != nullptr && *pszConfig == PATH_SEPARATOR)
        return pszConfig;
    return HomeFolder() + PATH_SEPARATOR + ".config";
}

} // namespace

std::string SettingsPathFor(const std::string& strExeFolder, const char* pszInstalledBinFolder) {
    const std::string strBeside = strExeFolder + kFileName;
    if (GetFileAttributesA(strBeside.c_str()) != INVALID_FILE_ATTRIBUTES)
        return strBeside;
    if (!SameFolder(strExeFolder, pszInstalledBinFolder) && UserMayWrite(strExeFolder))
        return strBeside;
    return ConfigFolder() + PATH_SEPARATOR + "velbrina" + PATH_SEPARATOR + kFileName;
}
