/*
 * Turns environment variables, with the user database behind HOME, into the paths of the user's
 * base folders. A program folder is built on its base folder, whose own variable comes first and
 * whose default, where it has one, lies below the home folder. An empty string passes up through
 * each step to say that there is no folder.
 */
#include "platform/system/files/BaseFolders.h"

#include "platform/system/base/SystemCall.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsAbsolute(const char* pszPath) {
    return pszPath && pszPath[0] == '/';
}

std::string UserDatabaseHome() {
    // sysconf gives -1 when it knows no limit, and 16384 bytes are then the first try; either size
    // is only a start, doubled while the lookup reports ERANGE.
    long nSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(nSize > 0 ? static_cast<std::size_t>(nSize) : 16384);
    passwd entry{};
    passwd* pEntry = nullptr;
    while (sys::getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &pEntry) == ERANGE)
        buffer.resize(buffer.size() * 2);
    // pEntry is null when the user has no entry or the lookup fails. pw_dir points into buffer, so
    // it is copied into the returned string before buffer is freed.
    return pEntry && IsAbsolute(pEntry->pw_dir) ? pEntry->pw_dir : "";
}

struct FolderRule {
    const char* pszVariable;
    const char* pszBelowHome; // null: no default
};

FolderRule RuleOf(BaseFolder folder) {
    switch (folder) {
    case BaseFolder::Config:
        return {"XDG_CONFIG_HOME", "/.config"};
    case BaseFolder::State:
        return {"XDG_STATE_HOME", "/.local/state"};
    case BaseFolder::Cache:
        return {"XDG_CACHE_HOME", "/.cache"};
    case BaseFolder::Runtime:
        break;
    }
    return {"XDG_RUNTIME_DIR", nullptr};
}

} // namespace

std::string HomeFolder() {
    const char* pszHome = std::getenv("HOME");
    return IsAbsolute(pszHome) ? pszHome : UserDatabaseHome();
}

std::string BaseFolderPath(BaseFolder folder) {
    const FolderRule rule = RuleOf(folder);
    const char* pszFolder = std::getenv(rule.pszVariable);
    if (IsAbsolute(pszFolder))
        return pszFolder;
    if (!rule.pszBelowHome)
        return {};
    const std::string strHome = HomeFolder();
    return strHome.empty() ? strHome : strHome + rule.pszBelowHome;
}

std::string ProgramFolderIn(BaseFolder folder) {
    const std::string strBase = BaseFolderPath(folder);
    return strBase.empty() ? strBase : strBase + "/velbrina";
}
