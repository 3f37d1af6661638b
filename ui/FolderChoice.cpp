// Where the folder field gets its text besides the keyboard: the folder
// browser and files dropped on the window; and the search lock, which shows and
// freezes the inputs of the last search.

#include "platform/system/listing/FileAttributes.h"
#include "platform/system/text/PathFolder.h"
#include "platform/system/text/Translation.h"
#include "platform/window/WinApp.h"
#include "res/Resource.h"
#include "ui/DrawDlg.h"
#include "ui/FolderChooser.h"

#include <string>

namespace {

// The folder that holds a dropped file: the path cut before its last
// separator. A file directly in the root folder gives the root itself.
void CutToFolder(std::string& strPath) {
    std::string strFolder = FolderOf(strPath);
    if (!strFolder.empty())
        strPath = std::move(strFolder);
}

} // namespace

void CDrawDlg::OnBrowse() {
    CString strFolder;
    GetDlgItem(IDC_FOLDER)->GetWindowTextA(strFolder);
    CWnd* pMainWnd = AfxGetThread()->GetMainWnd();
    std::string strPath;
    if (ChooseFolder(pMainWnd ? pMainWnd->GetSafeHwnd() : nullptr, strFolder.Str(), strPath))
        GetDlgItem(IDC_FOLDER)->SetWindowTextA(strPath.c_str());
}

void CDrawDlg::OnDropFiles(HDROP hDropInfo) {
    if (DragQueryFileA(hDropInfo, DRAGQUERY_COUNT, nullptr) != 0) {
        std::string strPath;
        DragQueryFileA(hDropInfo, 0, &strPath);
        const DWORD dwAttributes = GetFileAttributesA(strPath.c_str());
        if (dwAttributes != INVALID_FILE_ATTRIBUTES) {
            if (!(dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
                CutToFolder(strPath);
            // Also while the lock has the field disabled: a draw with the lock
            // on ignores it, and unlocking shows it.
            GetDlgItem(IDC_FOLDER)->SetWindowTextA(strPath.c_str());
        }
    }
    Default();
}

void CDrawDlg::OnNoResearch() {
    CWnd* pFolder = GetDlgItem(IDC_FOLDER);
    CWnd* pBrowse = GetDlgItem(IDC_BROWSE);
    CWnd* pSubFolders = GetDlgItem(IDC_SUBFOLDERS);
    CWnd* pWildCard = GetDlgItem(IDC_WILDCARD);
    if (IsDlgButtonChecked(IDC_NO_RESEARCH)) {
        // Show the inputs of the list that a locked draw picks from.
        const WalkOptions& last = m_draw.Job().walk;
        pFolder->SetWindowTextA(last.szFolder.c_str());
        pFolder->EnableWindow(FALSE);
        pBrowse->EnableWindow(FALSE);
        pSubFolders->SendMessageA(BM_SETCHECK, last.bSubFolder);
        pSubFolders->EnableWindow(FALSE);
        pWildCard->SetWindowTextA(last.szWildCard.c_str());
        pWildCard->EnableWindow(FALSE);
    } else {
        pFolder->EnableWindow(TRUE);
        pBrowse->EnableWindow(TRUE);
        pSubFolders->EnableWindow(TRUE);
        pWildCard->EnableWindow(TRUE);
    }
}
