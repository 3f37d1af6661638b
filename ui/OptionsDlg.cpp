/*
 * Fills the dialog's controls from the caller's options and reads them back through ShownOptions,
 * which serves both OK and the clear button. The caller's options are replaced only on OK, so a
 * cancel leaves them as they were. The further folders are held twice, in m_folders and in the
 * list box, and the two must change together. A change to the search shown goes through
 * OnSearchChanged, which makes the clear button usable again.
 */
#include "ui/OptionsDlg.h"

#include "engine/DrawHistory.h"
#include "engine/SearchJob.h"
#include "platform/system/listing/Listing.h"
#include "platform/system/text/DecimalText.h"
#include "platform/system/text/Translation.h"
#include "res/Resource.h"
#include "ui/FilterFields.h"
#include "ui/FolderChooser.h"
#include "ui/PathMessage.h"
#include "ui/SettingsNotSaved.h"

#include <cstdint>
#include <limits>

namespace {

const char kClearedText[] = TRANSLATABLE("OptionsDialog", "消去しました");

// A filter's field as a number; an empty field, or anything but a whole number
// of at most nMost, is no filter.
bool FieldNumber(const CWnd* pDialog, int nId, std::uint64_t nMost, std::uint64_t& nValue) {
    CString strText;
    pDialog->GetDlgItem(nId)->GetWindowTextA(strText);
    return ParseDecimal(strText.Str(), nMost, nValue);
}

} // namespace

COptionsDlg::COptionsDlg(DrawOptions& rOptions, SearchJob& search)
    : CDialog(IDD_OPTIONS), m_rOptions(rOptions), m_search(search) {}

BOOL COptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_NO_REPEAT)->SendMessageA(BM_SETCHECK, m_rOptions.bNoRepeat);
    GetDlgItem(IDC_SKIP_HIDDEN)->SendMessageA(BM_SETCHECK, m_rOptions.walk.bSkipHidden);
    GetDlgItem(IDC_ONE_FILE_SYSTEM)->SendMessageA(BM_SETCHECK, m_rOptions.walk.bOneFileSystem);
    GetDlgItem(IDC_EXCLUDE_FOLDERS)->SetWindowTextA(m_rOptions.walk.szExcludeFolders.c_str());
    GetDlgItem(IDC_SHOW_PREVIEW)->SendMessageA(BM_SETCHECK, m_rOptions.bShowPreview);
    GetDlgItem(IDC_BY_FOLDER)->SendMessageA(BM_SETCHECK, m_rOptions.bByFolder);
    // A working copy: adding and removing folders change this one, and m_rOptions gets it on OK.
    m_folders = m_rOptions.walk.szMoreFolders;
    // The list has to keep the order of m_folders, as OnRemoveFolder uses one index for both.
    for (const std::string& strFolder : m_folders)
        GetDlgItem(IDC_MORE_FOLDERS)
            ->SendMessageA(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strFolder.c_str()));
    const WalkOptions& walk = m_rOptions.walk;
    GetDlgItem(IDC_NEWER_DAYS)->SetWindowTextA(DaysText(walk.newerThan).c_str());
    GetDlgItem(IDC_OLDER_DAYS)->SetWindowTextA(DaysText(walk.olderThan).c_str());
    GetDlgItem(IDC_MIN_SIZE_KB)->SetWindowTextA(SizeText(walk.nLeastSize, 0, 10).c_str());
    // The unset upper limit is the largest number, not 0, so that is the value shown as an empty
    // field.
    GetDlgItem(IDC_MAX_SIZE_MB)
        ->SetWindowTextA(
            SizeText(walk.nMostSize, std::numeric_limits<std::uint64_t>::max(), 20).c_str());
    return TRUE;
}

DrawOptions COptionsDlg::ShownOptions(const WalkOptions& walk) const {
    DrawOptions options;
    options.bNoRepeat = IsDlgButtonChecked(IDC_NO_REPEAT) ? 1 : 0;
    // Copied before the controls are read, so that fields without a control here, such as the
    // folder and the wildcards, keep walk's values.
    options.walk = walk;
    options.walk.bSkipHidden = IsDlgButtonChecked(IDC_SKIP_HIDDEN) ? 1 : 0;
    options.walk.bOneFileSystem = IsDlgButtonChecked(IDC_ONE_FILE_SYSTEM) ? 1 : 0;
    CString strExclude;
    GetDlgItem(IDC_EXCLUDE_FOLDERS)->GetWindowTextA(strExclude);
    options.walk.szExcludeFolders = strExclude.Str();
    options.bShowPreview = IsDlgButtonChecked(IDC_SHOW_PREVIEW) ? 1 : 0;
    options.bByFolder = IsDlgButtonChecked(IDC_BY_FOLDER) ? 1 : 0;
    options.walk.szMoreFolders = m_folders;
    std::uint64_t nValue = 0;
    if (FieldNumber(this, IDC_NEWER_DAYS, MOST_FILTER_DAYS, nValue))
        options.walk.newerThan = DaysBack(nValue);
    if (FieldNumber(this, IDC_OLDER_DAYS, MOST_FILTER_DAYS, nValue))
        options.walk.olderThan = DaysBack(nValue);
    // Kept in bytes: 4 in the field becomes 4096. The cap of 2^40 gives at most 2^50 here, and so
    // does the MB field's, so neither shift overflows.
    if (FieldNumber(this, IDC_MIN_SIZE_KB, MOST_FILTER_KIB, nValue))
        options.walk.nLeastSize = nValue << 10;
    if (FieldNumber(this, IDC_MAX_SIZE_MB, MOST_FILTER_MIB, nValue))
        options.walk.nMostSize = nValue << 20;
    return options;
}

void COptionsDlg::OnOK() {
    // Starts from a default walk, so that the main window's folder, wildcards and subfolder flag
    // stay out of the options.
    m_rOptions = ShownOptions(WalkOptions());
    // m_rOptions already holds the new values; a failed write is reported and the dialog still
    // closes.
    SayIfSettingsNotSaved(WriteDrawOptions(m_rOptions));
    CDialog::OnOK();
}

void COptionsDlg::OnClearHistory() {
    // The search as the dialog shows it, which its OK would store: the user
    // may have changed a tick since the dialog opened.
    m_search.walk = ShownOptions(m_search.walk).walk;
    // Never waits on the history's lock: this is the window's thread.
    if (!ForgetSearchHistory(m_search, false)) {
        // The button stays enabled, so the user can try again.
        SayWithPath(IDS_HISTORY_NOT_CLEARED, HistoryPathOf(m_search).c_str());
        return;
    }
    GetDlgItem(IDC_CLEAR_HISTORY)->EnableWindow(FALSE);
    GetDlgItem(IDC_HISTORY_CLEARED)->SetWindowTextA(TranslateText(kClearedText));
}

void COptionsDlg::OnAddFolder() {
    std::string strFolder;
    if (!ChooseFolder(GetSafeHwnd(), m_search.walk.szFolder, strFolder))
        return;
    // As velbrina-draw checks each folder it is given: one that cannot be
    // listed is said, and not added.
    ListingEntry entry;
    // Opened only to test that the folder can be listed; the entry is not used, and the listing is
    // closed at once.
    CFolderListing* pListing = OpenListing(strFolder.c_str(), &entry);
    if (!pListing) {
        SayWithPath(IDS_FOLDER_NOT_LISTED, strFolder.c_str());
        return;
    }
    CloseListing(pListing);
    m_folders.push_back(strFolder);
    CWnd* pList = GetDlgItem(IDC_MORE_FOLDERS);
    // LB_ADDSTRING returns the new entry's index, so the folder just added ends up selected.
    pList->SendMessageA(LB_SETCURSEL,
                        static_cast<WPARAM>(pList->SendMessageA(
                            LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strFolder.c_str()))));
    // The message map has no entry for the list box, so a change to the folders is passed on by
    // hand.
    OnSearchChanged();
}

void COptionsDlg::OnRemoveFolder() {
    CWnd* pList = GetDlgItem(IDC_MORE_FOLDERS);
    const LRESULT nSelected = pList->SendMessageA(LB_GETCURSEL);
    // LB_ERR is -1, which would point before the first folder in the erase below.
    if (nSelected == LB_ERR)
        return;
    // With three folders and the second selected, nSelected is 1, and entry 1 leaves both
    // m_folders and the list.
    m_folders.erase(m_folders.begin() + nSelected);
    pList->SendMessageA(LB_DELETESTRING, static_cast<WPARAM>(nSelected));
    OnSearchChanged();
}

void COptionsDlg::OnSearchChanged() {
    GetDlgItem(IDC_CLEAR_HISTORY)->EnableWindow(TRUE);
    GetDlgItem(IDC_HISTORY_CLEARED)->SetWindowTextA("");
}

// The controls routed to OnSearchChanged set fields of the walk, which is what OnClearHistory
// hands over. The no-repeat, by-folder and preview ticks lie outside the walk and have no entry.
BEGIN_MESSAGE_MAP(COptionsDlg, CDialog)
ON_BN_CLICKED(IDC_CLEAR_HISTORY, &COptionsDlg::OnClearHistory)
ON_BN_CLICKED(IDC_ADD_FOLDER, &COptionsDlg::OnAddFolder)
ON_BN_CLICKED(IDC_REMOVE_FOLDER, &COptionsDlg::OnRemoveFolder)
ON_BN_CLICKED(IDC_SKIP_HIDDEN, &COptionsDlg::OnSearchChanged)
ON_BN_CLICKED(IDC_ONE_FILE_SYSTEM, &COptionsDlg::OnSearchChanged)
ON_EN_CHANGE(IDC_EXCLUDE_FOLDERS, &COptionsDlg::OnSearchChanged)
ON_EN_CHANGE(IDC_NEWER_DAYS, &COptionsDlg::OnSearchChanged)
ON_EN_CHANGE(IDC_OLDER_DAYS, &COptionsDlg::OnSearchChanged)
ON_EN_CHANGE(IDC_MIN_SIZE_KB, &COptionsDlg::OnSearchChanged)
ON_EN_CHANGE(IDC_MAX_SIZE_MB, &COptionsDlg::OnSearchChanged)
END_MESSAGE_MAP()
