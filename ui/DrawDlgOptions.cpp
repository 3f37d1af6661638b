// The options dialog from the system menu. The search's options it stores
// apply from the next search on, the preview at once; its clear button forgets
// the history of the search that the window's inputs name now, with the
// options that the dialog shows.

#include "res/Resource.h"
#include "ui/DrawDlg.h"
#include "ui/OptionsDlg.h"

void CDrawDlg::OnOptions() {
    SearchJob current;
    current.walk = SearchOnShow();

    COptionsDlg dlgOptions(m_options, current);
    dlgOptions.DoModal();
    ShowPreviewAsOptionsSay();
}

WalkOptions CDrawDlg::SearchOnShow() {
    WalkOptions walk = m_options.walk;
    CString strText;
    GetDlgItem(IDC_FOLDER)->GetWindowTextA(strText);
    walk.szFolder = strText.Str();
    GetDlgItem(IDC_WILDCARD)->GetWindowTextA(strText);
    walk.szWildCard = strText.Str();
    walk.bSubFolder = IsDlgButtonChecked(IDC_SUBFOLDERS) ? 1 : 0;
    return walk;
}
