#include "engine/SearchKey.h"

#include "engine/PathHash.h"
#include "platform/system/base/WinTypes.h"
#include "platform/system/text/FileUri.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

std::string NormalFolderPath(const std::string& strFolder) {
    std::string strWhole = AbsolutePath(strFolder.empty() ? "." : strFolder);
    if (strWhole.empty())
        strWhole = strFolder;
    const bool bAbsolute = !strWhole.empty() && strWhole[0] == PATH_SEPARATOR;
    // These views point into strWhole, which must stay unchanged until strNormal is built.
    std::vector<std::string_view> names;
    std::string_view rest = strWhole;
    while (!rest.empty()) {
        std::size_t nEnd = rest.find(PATH_SEPARATOR);
        std::string_view name = rest.substr(0, nEnd);
        rest.remove_prefix(nEnd == std::string_view::npos ? rest.size() : nEnd + 1);
        if (name.empty() || name == ".")
            continue;
        // For "/a/../../b" the first ".." removes "a", the second has nothing to remove and is
        // dropped, giving "/b"; a path still relative keeps it, so "a/../../b" gives "../b".
        if (name == ".." && !names.empty() && names.back() != "..")
            names.pop_back();
        else if (name != ".." || !bAbsolute)
            names.push_back(name);
    }
    std::string strNormal;
    for (std::string_view name : names) {
        if (bAbsolute || !strNormal.empty())
            strNormal += PATH_SEPARATOR;
        strNormal += name;
    }
    if (strNormal.empty())
        strNormal = bAbsolute ? std::string(1, PATH_SEPARATOR) : std::string(".");
    return strNormal;
}

namespace {

// A moment of the file filter as given: back from the walk's start or fixed.
std::string MomentField(const WalkMoment& moment) {
    std::string strField(1, !moment.bSet ? '-' : moment.bBack ? 'b' : 'a');
    if (moment.bSet)
        strField += std::to_string(moment.nSeconds);
    return strField;
}

// The roots' normal paths as a set: sorted, each once, so that neither their
// order nor a root given twice makes another search.
std::vector<std::string> NormalRoots(const WalkOptions& walk) {
    std::vector<std::string> roots;
    for (std::string_view root : WalkRoots(walk))
        roots.push_back(NormalFolderPath(std::string(root)));
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    return roots;
}

} // namespace

std::uint64_t SearchHistoryKey(const WalkOptions& walk) {
    // A zero byte is in no path, wildcard list or flag: the fields cannot run
    // into each other. Versions 3 and 4 end their roots with a field of its
    // count, so that no list of roots reads as another; version 4 adds the
    // file filter as given.
    const std::vector<std::string> roots = NormalRoots(walk);
    const bool bOneRoot = roots.size() == 1;
    const bool bFilter = walk.HasFileFilter();
    std::string strKey = bFilter ? "search key 4" : bOneRoot ? "search key 2" : "search key 3";
    std::vector<std::string> fields = {std::string{char('0' + walk.bSubFolder),
                                                   char('0' + walk.bSkipHidden),
                                                   char('0' + walk.bOneFileSystem)}};
    fields.insert(fields.end(), roots.begin(), roots.end());
    if (!bOneRoot || bFilter)
        fields.push_back(std::to_string(fields.size() - 1));
    fields.push_back(walk.szWildCard);
    fields.push_back(walk.szExcludeFolders);
    if (bFilter)
        fields.push_back(MomentField(walk.newerThan) + ' ' + MomentField(walk.olderThan) + ' ' +
                         std::to_string(walk.nLeastSize) + ' ' + std::to_string(walk.nMostSize));
    for (const std::string& strField : fields) {
        strKey += '\0';
        strKey += strField;
    }
    return HashOfBytes(strKey);
}

std::vector<std::uint64_t> RootHashes(const WalkOptions& walk) {
    if (NormalRoots(walk).size() == 1)
        return std::vector<std::uint64_t>(WalkRoots(walk).size(), 0);
    std::vector<std::uint64_t> hashes;
    for (std::string_view root : WalkRoots(walk))
        hashes.push_back(HashOfBytes(NormalFolderPath(std::string(root))));
    return hashes;
}

bool HashOfFoundPath(const WalkOptions& walk, std::string_view path, std::uint64_t& nHash) {
    const std::vector<std::string_view> roots = WalkRoots(walk);
    std::size_t nBelow = roots.size();
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (path.size() > roots[i].size() && path.starts_with(roots[i]) &&
            path[roots[i].size()] == PATH_SEPARATOR &&
            (nBelow == roots.size() || roots[i].size() > roots[nBelow].size()))
            nBelow = i;
    return nBelow < roots.size() &&
           HashOfPathBelow(roots[nBelow], path, nHash, RootHashes(walk)[nBelow]);
}
