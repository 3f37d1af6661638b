#include "ui/DrawOptions.h"

#include "platform/window/WinApp.h"

namespace {

constexpr char kSection[] = "Options";

std::uint8_t ReadSwitch(CWinApp* pApp, const char* pszKey) {
    return pApp->GetProfileIntA(kSection, pszKey, 0) != 0 ? 1 : 0;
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
    bStored &= pApp->EndProfileWrites();
    return bStored;
}
