/*
 * Cuts a path after its last separator; FolderOf then trims that separator from FolderPartOf's
 * result.
 */
#include "platform/system/text/PathFolder.h"

#include "platform/system/base/WinTypes.h"
#include "platform/system/text/Mbcs.h"

std::string FolderPartOf(const std::string& strPath) {
    const auto* pszPath = reinterpret_cast<const unsigned char*>(strPath.c_str());
    const unsigned char* pSeparator = _mbsrchr(pszPath, static_cast<unsigned char>(PATH_SEPARATOR));
    if (pSeparator == nullptr)
        return {};
    return strPath.substr(0, static_cast<std::size_t>(_mbsinc(pSeparator) - pszPath));
}

std::string FolderOf(const std::string& strPath) {
    std::string strFolder = FolderPartOf(strPath);
    // Only a longer result loses its separator: "/music/" becomes "/music", while "/" and the
    // empty text stay.
    if (strFolder.size() > 1)
        strFolder.pop_back();
    return strFolder;
}
