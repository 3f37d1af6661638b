#include "ui/OptionsDlg.h"

#include "engine/DrawHistory.h"
#include "engine/SearchJob.h"
#include "res/Resource.h"
#include "ui/PathMessage.h"
#include "ui/SettingsNotSaved.h"

COptionsDlg::COptionsDlg(DrawOptions& rOptions, const SearchJob& current)
    : CDialog(IDD_OPTIONS), m_rOptions(rOptions), m_current(current) {}

BOOL COptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_NO_REPEAT)->SendMessageA(BM_SETCHECK, m_rOptions.bNoRepeat);
    GetDlgItem(IDC_SKIP_HIDDEN)->SendMessageA(BM_SETCHECK, m_rOptions.walk.bSkipHidden);
    GetDlgItem(IDC_ONE_FILE_SYSTEM)->SendMessageA(BM_SETCHECK, m_rOptions.walk.bOneFileSystem);
    GetDlgItem(IDC_EXCLUDE_FOLDERS)->SetWindowTextA(m_rOptions.walk.szExcludeFolders.c_str());
    return TRUE;
}

void COptionsDlg::OnOK() {
    DrawOptions options;
    options.bNoRepeat = IsDlgButtonChecked(IDC_NO_REPEAT) ? 1 : 0;
    options.walk.bSkipHidden = IsDlgButtonChecked(IDC_SKIP_HIDDEN) ? 1 : 0;
    options.walk.bOneFileSystem = IsDlgButtonChecked(IDC_ONE_FILE_SYSTEM) ? 1 : 0;
    CString strExclude;
    GetDlgItem(IDC_EXCLUDE_FOLDERS)->GetWindowTextA(strExclude);
    options.walk.szExcludeFolders = strExclude.Str();
    m_rOptions = options;
    SayIfSettingsNotSaved(WriteDrawOptions(m_rOptions));
    CDialog::OnOK();
}

void COptionsDlg::OnClearHistory() {
    if (ForgetSearchHistory(m_current))
        return;
    SayWithPath(IDS_HISTORY_NOT_CLEARED, HistoryPathOf(m_current).c_str());
}

BEGIN_MESSAGE_MAP(COptionsDlg, CDialog)
ON_BN_CLICKED(IDC_CLEAR_HISTORY, &COptionsDlg::OnClearHistory)
END_MESSAGE_MAP()
