#include "ui/DrawOptions.h"

#include "platform/system/text/DecimalText.h"
#include "platform/window/WinApp.h"
#include "ui/FilterFields.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr char kSection[] = "Options";

std::uint8_t ReadSwitch(CWinApp* pApp, const char* pszKey) {
    return pApp->GetProfileIntA(kSection, pszKey, 0) != 0 ? 1 : 0;
}

// The count of the further folders stored, each under its own key, so that a
// path keeps every byte it holds (a ';', blanks at either end).
// A count edited by hand is held to MOST_FURTHER_FOLDERS, so that it cannot
// keep the window reading keys for ever.
std::size_t StoredFolderCount(CWinApp* pApp) {
    const int nCount = pApp->GetProfileIntA(kSection, "AlsoFolders", 0);
    return nCount > 0 ? std::min(static_cast<std::size_t>(nCount), MOST_FURTHER_FOLDERS) : 0;
}

std::string FolderKey(std::size_t n) {
    return "AlsoFolder" + std::to_string(n);
}

// A filter's number as stored; anything but a whole number of at most nMost
// is no filter.
bool ReadNumber(CWinApp* pApp, const char* pszKey, std::uint64_t nMost, std::uint64_t& nValue) {
    return ParseDecimal(pApp->GetProfileStringA(kSection, pszKey, "").Str(), nMost, nValue);
}

} // namespace

DrawOptions ReadDrawOptions() {
    CWinApp* pApp = AfxGetApp();
    DrawOptions options;
    options.bNoRepeat = ReadSwitch(pApp, "NoRepeat");
    options.bShowPreview = ReadSwitch(pApp, "ShowPreview");
    options.walk.bSkipHidden = ReadSwitch(pApp, "SkipHidden");
    options.walk.bOneFileSystem = ReadSwitch(pApp, "OneFileSystem");
    options.walk.szExcludeFolders = pApp->GetProfileStringA(kSection, "ExcludeFolders", "").Str();
    options.bByFolder = ReadSwitch(pApp, "ByFolder");
    // A key that is missing or empty names no folder: an empty folder text
    // would be listed as the file system's root.
    for (std::size_t n = 1; n <= StoredFolderCount(pApp); ++n)
        if (std::string strFolder =
                pApp->GetProfileStringA(kSection, FolderKey(n).c_str(), "").Str();
            !strFolder.empty())
            options.walk.szMoreFolders.push_back(std::move(strFolder));
    std::uint64_t nValue = 0;
    if (ReadNumber(pApp, "NewerThanDays", MOST_FILTER_DAYS, nValue))
        options.walk.newerThan = DaysBack(nValue);
    if (ReadNumber(pApp, "OlderThanDays", MOST_FILTER_DAYS, nValue))
        options.walk.olderThan = DaysBack(nValue);
    if (ReadNumber(pApp, "MinSizeKB", MOST_FILTER_KIB, nValue))
        options.walk.nLeastSize = nValue << 10;
    if (ReadNumber(pApp, "MaxSizeMB", MOST_FILTER_MIB, nValue))
        options.walk.nMostSize = nValue << 20;
    return options;
}

BOOL WriteDrawOptions(const DrawOptions& options) {
    CWinApp* pApp = AfxGetApp();
    // Every key that can be stored is, all in one replacement of the file.
    pApp->BeginProfileWrites();
    BOOL bStored = pApp->WriteProfileInt(kSection, "NoRepeat", options.bNoRepeat);
    bStored &= pApp->WriteProfileInt(kSection, "SkipHidden", options.walk.bSkipHidden);
    bStored &= pApp->WriteProfileInt(kSection, "OneFileSystem", options.walk.bOneFileSystem);
    bStored &= pApp->WriteProfileStringA(kSection, "ExcludeFolders",
                                         options.walk.szExcludeFolders.c_str());
    bStored &= pApp->WriteProfileInt(kSection, "ShowPreview", options.bShowPreview);
    bStored &= pApp->WriteProfileInt(kSection, "ByFolder", options.bByFolder);
    const std::vector<std::string>& folders = options.walk.szMoreFolders;
    // Keys left from a longer list are emptied, to leave no stale path behind.
    const std::size_t nStored = StoredFolderCount(pApp);
    bStored &= pApp->WriteProfileInt(kSection, "AlsoFolders", static_cast<int>(folders.size()));
    for (std::size_t n = 1; n <= std::max(folders.size(), nStored); ++n) {
        const std::string strKey = FolderKey(n);
        if (n <= folders.size())
            bStored &= pApp->WriteProfileStringA(kSection, strKey.c_str(), folders[n - 1].c_str());
        else if (!pApp->GetProfileStringA(kSection, strKey.c_str(), "").Str().empty())
            bStored &= pApp->WriteProfileStringA(kSection, strKey.c_str(), "");
    }
    bStored &= pApp->WriteProfileStringA(kSection, "NewerThanDays",
                                         DaysText(options.walk.newerThan).c_str());
    bStored &= pApp->WriteProfileStringA(kSection, "OlderThanDays",
                                         DaysText(options.walk.olderThan).c_str());
    bStored &= pApp->WriteProfileStringA(kSection, "MinSizeKB",
                                         SizeText(options.walk.nLeastSize, 0, 10).c_str());
    bStored &= pApp->WriteProfileStringA(
        kSection, "MaxSizeMB",
        SizeText(options.walk.nMostSize, std::numeric_limits<std::uint64_t>::max(), 20).c_str());
    bStored &= pApp->EndProfileWrites();
    return bStored;
}
