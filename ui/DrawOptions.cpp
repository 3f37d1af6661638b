#include "ui/DrawOptions.h"

#include "engine/SearchJob.h"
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
    options.bSkipHidden = ReadSwitch(pApp, "SkipHidden");
    options.bOneFileSystem = ReadSwitch(pApp, "OneFileSystem");
    options.szExcludeFolders = pApp->GetProfileStringA(kSection, "ExcludeFolders", "").Str();
    return options;
}

BOOL WriteDrawOptions(const DrawOptions& options) {
    CWinApp* pApp = AfxGetApp();
    // Every key is written even after a failure, so that one that can be
    // stored is.
    BOOL bStored = pApp->WriteProfileInt(kSection, "NoRepeat", options.bNoRepeat);
    bStored &= pApp->WriteProfileInt(kSection, "SkipHidden", options.bSkipHidden);
    bStored &= pApp->WriteProfileInt(kSection, "OneFileSystem", options.bOneFileSystem);
    bStored &=
        pApp->WriteProfileStringA(kSection, "ExcludeFolders", options.szExcludeFolders.c_str());
    return bStored;
}

void ApplyDrawOptions(const DrawOptions& options, SearchJob& job) {
    job.bNoRepeat = options.bNoRepeat;
    job.bSkipHidden = options.bSkipHidden;
    job.bOneFileSystem = options.bOneFileSystem;
    job.szExcludeFolders = options.szExcludeFolders;
}
