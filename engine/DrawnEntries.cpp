#include "engine/DrawnEntries.h"

#include "engine/SearchTables.h"
#include "platform/system/WinTypes.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

void CDrawnEntries::MarkPaths(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    // The table holds each file as its folder and its name: the paths are
    // split the same way, so that the pass builds only folder paths.
    std::unordered_map<std::string_view, std::unordered_set<std::string_view>> namesByFolder;
    for (const std::string& strPath : paths) {
        std::size_t nSlash = strPath.rfind(PATH_SEPARATOR);
        if (nSlash == std::string::npos)
            continue;
        std::string_view path = strPath;
        namesByFolder[path.substr(0, nSlash)].insert(path.substr(nSlash + 1));
    }
    // A folder's files come one after another in the table, all of them
    // appended while it was listed.
    std::string strFolder;
    std::int32_t nFolder = -2;
    const std::unordered_set<std::string_view>* pNames = nullptr;
    const std::size_t nCount = g_fileTable.GetSize();
    for (std::size_t k = 0; k < nCount; ++k) {
        const TableEntry& file = g_fileTable.GetAt(k);
        if (file.nParent != nFolder) {
            nFolder = file.nParent;
            BuildFolderPath(nFolder, strFolder);
            auto found = namesByFolder.find(strFolder);
            pNames = found == namesByFolder.end() ? nullptr : &found->second;
        }
        if (pNames && pNames->count(file.pszName))
            Mark(k);
    }
}

void CDrawnEntries::Mark(std::size_t nIndex) {
    auto at = std::lower_bound(m_marked.begin(), m_marked.end(), nIndex);
    if (at == m_marked.end() || *at != nIndex)
        m_marked.insert(at, nIndex);
}

std::size_t CDrawnEntries::GetRemaining() const {
    return g_fileTable.GetSize() - m_marked.size();
}

std::size_t CDrawnEntries::Pick(double dRandom) const {
    // The product in double precision, truncated toward zero; below the count
    // because dRandom is below 1.
    std::size_t nIndex = static_cast<std::size_t>(static_cast<double>(GetRemaining()) * dRandom);
    // Each entry left out at or before the index so far pushes it one further.
    for (std::size_t nMarked : m_marked) {
        if (nMarked > nIndex)
            break;
        ++nIndex;
    }
    return nIndex;
}
