#include "engine/RecentFolders.h"

#include "engine/SearchKey.h"
#include "platform/system/files/BaseFolders.h"
#include "platform/system/files/PrivateFolder.h"
#include "platform/system/files/StateFile.h"
#include "platform/system/text/PathFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view RECENT_FORMAT = "velbrina recent folders 1\n";

enum class Kept { Read, NotOurs, Refused };

// The file's folders as ReadRecentFolders gives them.
Kept ReadFolders(const std::string& strPath, std::vector<std::string>& folders) {
    folders.clear();
    std::string strText;
    switch (ReadStateFile(strPath, strText)) {
    case FileRead::Missing:
        return Kept::Read;
    case FileRead::Failed:
        // A link in the file's place is not read through; a write sets it
        // aside, as it does a file of another kind, and so never goes
        // through it.
        return errno == ELOOP ? Kept::NotOurs : Kept::Refused;
    case FileRead::Read:
        break;
    }
    // An empty file is what a power cut can leave of a replaced one.
    if (strText.empty())
        return Kept::Read;
    if (std::string_view(strText).substr(0, RECENT_FORMAT.size()) != RECENT_FORMAT)
        return Kept::NotOurs;
    std::size_t nAt = RECENT_FORMAT.size();
    // A last path without its zero byte was cut short: it is passed over.
    for (std::size_t nEnd; (nEnd = strText.find('\0', nAt)) != std::string::npos; nAt = nEnd + 1) {
        const std::string strFolder = strText.substr(nAt, nEnd - nAt);
        // Only what this program writes is taken: a path that a hand or another
        // version put there could name anything, or the current folder.
        if (strFolder.empty() || strFolder.front() != '/' ||
            strFolder != NormalFolderPath(strFolder))
            continue;
        if (std::find(folders.begin(), folders.end(), strFolder) != folders.end())
            continue;
        folders.push_back(strFolder);
        if (folders.size() == RECENT_FOLDERS_KEPT)
            break;
    }
    return Kept::Read;
}

} // namespace

std::string DefaultRecentFoldersPath() {
    const std::string strFolder = ProgramFolderIn(BaseFolder::State);
    return strFolder.empty() ? strFolder : strFolder + "/recent-folders";
}

std::vector<std::string> ReadRecentFolders(const std::string& strPath) {
    std::vector<std::string> folders;
    if (ReadFolders(strPath, folders) != Kept::Read)
        folders.clear();
    return folders;
}

bool RecordRecentFolder(const std::string& strPath, const std::string& strFolder) {
    if (strPath.empty() || strFolder.empty())
        return false;
    const std::string strNormal = NormalFolderPath(strFolder);
    // A folder that another user may write into is left before anything is
    // made in it, the lock included.
    if (strNormal.front() != '/' || !MakePrivateFolder(FolderOf(strPath)))
        return false;
    // A stop raised before the wait: the lock is tried once.
    const std::atomic<std::uint8_t> noWait{1};
    CStateFileLock lock;
    if (lock.Take(strPath, &noWait) != CStateFileLock::Taken::Held)
        return false;
    std::vector<std::string> folders;
    switch (ReadFolders(strPath, folders)) {
    case Kept::Read:
        break;
    case Kept::NotOurs:
        if (SetStateFileAside(strPath).empty())
            return false;
        break;
    case Kept::Refused:
        return false;
    }
    std::string strText(RECENT_FORMAT);
    strText.append(strNormal).push_back('\0');
    std::size_t nKept = 1;
    for (const std::string& strOlder : folders) {
        if (nKept == RECENT_FOLDERS_KEPT)
            break;
        if (strOlder == strNormal)
            continue;
        strText.append(strOlder).push_back('\0');
        ++nKept;
    }
    return ReplaceStateFile(strPath, strText);
}
