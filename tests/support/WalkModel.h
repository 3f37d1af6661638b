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

// A matching file of a walk of several roots: its full path, and the root
// (by its place among the roots) that it was found below.
struct ModelFile {
    std::string strPath;
    std::size_t nRoot;
    bool operator==(const ModelFile&) const = default;
};

// The matching files of a walk whose queue starts with the roots in order,
// in the walk's order; each folder below the root it was reached from, and
// on that root's device with bOneFileSystem.
inline std::vector<ModelFile> ModelWalkRoots(const std::vector<std::string>& roots,
                                             const WalkModelOptions& options) {
    std::vector<ModelFile> files;
    std::set<std::pair<dev_t, ino_t>> listed;
    std::vector<dev_t> rootDevices;
    std::queue<std::pair<std::string, std::size_t>> pending;
    for (std::size_t n = 0; n < roots.size(); ++n) {
        struct stat rootStatus {};
        stat(roots[n].c_str(), &rootStatus);
        rootDevices.push_back(rootStatus.st_dev);
        pending.push({roots[n], n});
    }
    while (!pending.empty()) {
        const auto [strFolder, nRoot] = pending.front();
        pending.pop();
        struct stat status {};
        if (stat(strFolder.c_str(), &status) != 0 ||
            (options.bOneFileSystem && status.st_dev != rootDevices[nRoot]) ||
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
                    pending.push({strPath, nRoot});
            } else if (S_ISREG(entry.st_mode) && ModelMatches(options.strWildCard, strName)) {
                files.push_back({strPath, nRoot});
            }
        }
        closedir(pDir);
    }
    return files;
}

// The full paths of the matching files of a walk of one root, in its order.
inline std::vector<std::string> ModelWalk(const std::string& strRoot,
                                          const WalkModelOptions& options) {
    std::vector<std::string> files;
    for (const ModelFile& file : ModelWalkRoots({strRoot}, options))
        files.push_back(file.strPath);
    return files;
}
