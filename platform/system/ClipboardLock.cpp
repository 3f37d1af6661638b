#include "platform/system/ClipboardLock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ClipboardLockPath() {
    const char* pszDisplay = std::getenv("WAYLAND_DISPLAY");
    if (!pszDisplay || !*pszDisplay)
        pszDisplay = std::getenv("DISPLAY");
    std::string strDisplay = pszDisplay && *pszDisplay ? pszDisplay : "none";
    // WAYLAND_DISPLAY may be a path of its own.
    for (char& c : strDisplay)
        if (c == '/')
            c = '_';

    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (pszRuntime && *pszRuntime == '/' && stat(pszRuntime, &st) == 0 && S_ISDIR(st.st_mode))
        return std::string(pszRuntime) + "/velbrina-clipboard-" + strDisplay + ".lock";
    return "/tmp/velbrina-clipboard-" + std::to_string(getuid()) + "-" + strDisplay + ".lock";
}

bool CClipboardLock::TryAcquire() {
    if (m_fd >= 0)
        return false;
    // O_NOFOLLOW: in /tmp a link planted under our name must not redirect us.
    int fd = open(ClipboardLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // flock belongs to this open file, so a second holder in the same process
    // is refused just like one in another process.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CClipboardLock::Release() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}
