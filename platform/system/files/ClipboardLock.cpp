#include "platform/system/files/ClipboardLock.h"

#include "platform/system/files/BaseFolders.h"
#include "platform/system/text/PathFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The run-time folder when it names a folder; empty otherwise.
std::string RuntimeFolder() {
    std::string strRuntime = BaseFolderPath(BaseFolder::Runtime);
    struct stat st {};
    if (!strRuntime.empty() && stat(strRuntime.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return strRuntime;
    return {};
}

} // namespace

std::string ClipboardLockPath() {
    const char* pszDisplay = std::getenv("WAYLAND_DISPLAY");
    if (!pszDisplay || !*pszDisplay)
        pszDisplay = std::getenv("DISPLAY");
    std::string strDisplay = pszDisplay && *pszDisplay ? pszDisplay : "none";
    // WAYLAND_DISPLAY may be a path of its own.
    for (char& c : strDisplay)
        if (c == '/')
            c = '_';

    std::string strFolder = RuntimeFolder();
    if (strFolder.empty())
        strFolder = ProgramFolderIn(BaseFolder::Cache);
    if (strFolder.empty())
        return {};
    return strFolder + "/velbrina-clipboard-" + strDisplay + ".lock";
}

bool CClipboardLock::TryAcquire() {
    if (IsOpen())
        return false;
    const std::string strPath = ClipboardLockPath();
    // A lock file that another user could make or hold first would keep every
    // copy from working: only one in a folder of the user's own counts.
    if (!strPath.empty() && MakePrivateFolder(FolderOf(strPath))) {
        if (Lock(strPath, false))
            return true;
        if (errno == EWOULDBLOCK)
            return false;
    }
    m_bOpenUnlocked = true;
    return true;
}

void CClipboardLock::Close() {
    Release();
    m_bOpenUnlocked = false;
}
