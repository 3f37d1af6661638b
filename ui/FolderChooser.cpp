/*
 * Runs the shell's folder browser and turns the picked item into a path, with a callback that
 * preselects the start folder.
 */
#include "ui/FolderChooser.h"

#include "platform/desktop/FolderBrowser.h"
#include "platform/system/text/Translation.h"

namespace {

const char kBrowseTitle[] = TRANSLATABLE("MainDialog", "フォルダの選択");

// Opens the browser at the folder that the field named when it was clicked.
int BrowseCallback(HWND hWnd, UINT uMsg, LPARAM, LPARAM lpData) {
    // Only now is there a window to take the selection; TRUE says that lpData is a path, not an
    // item list.
    if (uMsg == BFFM_INITIALIZED)
        SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE, lpData);
    return 0;
}

} // namespace

bool ChooseFolder(HWND hWndOwner, const std::string& strStart, std::string& strChosen) {
    std::string strDisplayName;
    BROWSEINFOA bi{};
    bi.hwndOwner = hWndOwner;
    bi.pidlRoot = nullptr;
    bi.pszDisplayName = &strDisplayName;
    bi.lpszTitle = TranslateText(kBrowseTitle);
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>(strStart.c_str());
    LPITEMIDLIST pidl = SHBrowseForFolderA(&bi);
    if (pidl == nullptr)
        return false;
    const bool bChosen = SHGetPathFromIDListA(pidl, &strChosen);
    // The shell allocated the list, so it is freed whether or not it gave a path.
    CoTaskMemFree(pidl);
    return bChosen;
}
