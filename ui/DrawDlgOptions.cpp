// The options dialog from the system menu. The options it stores apply from
// the next search on; its clear button forgets the history of the search that
// the window's inputs name now, with the options in force.

#include "res/Resource.h"
#include "ui/DrawDlg.h"
#include "ui/OptionsDlg.h"

void CDrawDlg::OnOptions() {
    SearchJob current;
    CString strFolder;
    GetDlgItem(IDC_FOLDER)->GetWindowTextA(strFolder);
    current.szFolder = strFolder.Str();
    CString strWildCard;
    GetDlgItem(IDC_WILDCARD)->GetWindowTextA(strWildCard);
    current.szWildCard = strWildCard.Str();
    current.bSubFolder = IsDlgButtonChecked(IDC_SUBFOLDERS) ? 1 : 0;
    ApplyDrawOptions(m_options, current);

    COptionsDlg dlgOptions(m_options, current);
    dlgOptions.DoModal();
}
