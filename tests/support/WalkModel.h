#pragma once
// An independent model of the walk, for tests to compare the worker's tables
// with: breadth first over the real tree, each folder's entries in the order
// the system lists them, names matched with fnmatch (ASCII case ignored),
// folders and files known by stat (what is neither is left out), each folder
// (device and inode) listed once.

#include <dirent.h>
#include <fnmatch.h>
#include <queue>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

struct WalkModelOptions {
    std::string strWildCard = "*";
    bool bSubFolders = true;
    bool bSkipHidden = false;
    bool bOneFileSystem = false;
    std::string strExcludeFolders;
};

inline bool ModelMatches(const std::string& strList, const std::string& strName) {
    std::size_t nAt = 0;
    while (nAt <= strList.size()) {
        while (nAt < strList.size() && strList[nAt] == ' ')
            ++nAt;
        std::size_t nEnd = strList.find(';', nAt);
        if (nEnd == std::string::npos)
            nEnd = strList.size();
        std::string strPattern = strList.substr(nAt, nEnd - nAt);
        if (nAt < strList.size() && fnmatch(strPattern.c_str(), strName.c_str(), FNM_CASEFOLD) == 0)
            return true;
        nAt = nEnd + 1;
    }
    return false;
}

// The full paths of the matching files, in the walk's order.
inline std::vector<std::string> ModelWalk(const std::string& strRoot,
                                          const WalkModelOptions& options) {
    std::vector<std::string> files;
    std::set<std::pair<dev_t, ino_t>> listed;
    struct stat rootStatus {};
    stat(strRoot.c_str(), &rootStatus);
    std::queue<std::string> pending;
    pending.push(strRoot);
    while (!pending.empty()) {
        std::string strFolder = pending.front();
        pending.pop();
        struct stat status {};
        if (stat(strFolder.c_str(), &status) != 0 ||
            (options.bOneFileSystem && status.st_dev != rootStatus.st_dev) ||
            !listed.insert({status.st_dev, status.st_ino}).second)
            continue;
        DIR* pDir = opendir(strFolder.c_str());
        if (!pDir)
            continue;
        while (const dirent* pEntry = readdir(pDir)) {
            std::string strName = pEntry->d_name;
            if (strName == "." || strName == ".." || (options.bSkipHidden && strName[0] == '.'))
                continue;
            std::string strPath = strFolder + "/" + strName;
            struct stat entry {};
            if (stat(strPath.c_str(), &entry) != 0)
                continue;
            if (S_ISDIR(entry.st_mode)) {
                if (options.bSubFolders && !ModelMatches(options.strExcludeFolders, strName))
                    pending.push(strPath);
            } else if (S_ISREG(entry.st_mode) && ModelMatches(options.strWildCard, strName)) {
                files.push_back(strPath);
            }
        }
        closedir(pDir);
    }
    return files;
}
