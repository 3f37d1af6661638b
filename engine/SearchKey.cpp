/*
 * Reduces a walk's options to one hash that names the search. The folder is made absolute and
 * normalized as text, then joined with the flags and name lists into one string, so any change to
 * that string's layout changes the keys.
 */
#include "engine/SearchKey.h"

#include "engine/PathHash.h"
#include "platform/system/base/WinTypes.h"
#include "platform/system/text/FileUri.h"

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

std::uint64_t SearchHistoryKey(const WalkOptions& walk) {
    // A zero byte is in no path, wildcard list or flag: the fields cannot run
    // into each other.
    std::string strKey = "search key 2";
    for (const std::string& strField :
         {std::string{char('0' + walk.bSubFolder), char('0' + walk.bSkipHidden),
                      char('0' + walk.bOneFileSystem)},
          NormalFolderPath(walk.szFolder), walk.szWildCard, walk.szExcludeFolders}) {
        strKey += '\0';
        strKey += strField;
    }
    return HashOfBytes(strKey);
}
