// The draw button and the completion of a draw: a click starts a search in the
// background, stops a running one, or with the search lock on draws again from
// the list of the last search; the completion shows what was drawn. While a
// long search runs, the status line counts the matching files found so far.

#include "engine/RecentFolders.h"
#include "engine/SearchJob.h"
#include "engine/StatusLine.h"
#include "platform/system/listing/FileAttributes.h"
#include "platform/system/process/Clock.h"
#include "platform/system/text/Translation.h"
#include "platform/window/StatusText.h"
#include "res/Resource.h"
#include "ui/DrawDlg.h"

#include <string>

namespace {

const char kDrawCaption[] = TRANSLATABLE("MainDialog", "ファイルを引く");
const char kStopCaption[] = TRANSLATABLE("MainDialog", "検索を中止");
const char kSearchingText[] = TRANSLATABLE("MainDialog", "検索中...");
const char kNoFolderText[] = TRANSLATABLE("MainDialog", "対象フォルダを指定してください。");

// A search that runs longer than kProgressDelay milliseconds shows its count,
// read from the job on each tick of this timer, at most four times a second:
// the worker only stores the count, it never posts a message for it.
constexpr UINT_PTR IDT_PROGRESS = 1;
constexpr UINT kProgressTick = 250;
constexpr DWORD kProgressDelay = 500;

} // namespace

void CDrawDlg::OnDraw() {
    if (m_draw.IsRunning()) {
        m_draw.Stop();
        return;
    }

    // Every draw takes its number first, a refused one included.
    GetDlgItem(IDC_EXECUTE)->EnableWindow(FALSE);
    if (IsDlgButtonChecked(IDC_NO_RESEARCH)) {
        m_draw.DrawFromLastSearch(m_options.bNoRepeat != 0, m_options.bByFolder != 0);
        return;
    }

    const DrawStart start =
        m_draw.Search(SearchOnShow(), m_options.bNoRepeat != 0, m_options.bByFolder != 0);
    if (start == DrawStart::NoFolder) {
        GetDlgItem(IDC_STATUS)->SetWindowTextA(TranslateText(kNoFolderText));
        return;
    }
    // Also when no thread could be started: the command stays idle, so the
    // next click tries again. The notice comes after this handler, whenever
    // the worker ends.
    GetDlgItem(IDC_RESULT)->SetWindowTextA(TranslateText(kSearchingText));
    ShowInPreview(std::string());
    GetDlgItem(IDC_STATUS)->SetWindowTextA(TranslateText(kSearchingText));
    GetDlgItem(IDC_DRAW)->SetWindowTextA(TranslateText(kStopCaption));
    if (start == DrawStart::Started)
        SetTimer(IDT_PROGRESS, kProgressTick);
}

void CDrawDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_PROGRESS || !m_draw.IsRunning())
        return;
    const SearchJob& job = m_draw.Job();
    if (timeGetTime() - job.dwStartTime < kProgressDelay)
        return;
    const DWORD dwFound = job.dwProgress.load(std::memory_order_relaxed);
    GetDlgItem(IDC_STATUS)->SetWindowTextA(BuildProgressLine(dwFound));
}

LRESULT CDrawDlg::OnSearchDone(WPARAM, LPARAM) {
    const DrawDone done = m_draw.Finish();
    KillTimer(IDT_PROGRESS);

    const bool bDrawn = !done.strPath.empty();
    GetDlgItem(IDC_RESULT)
        ->SetWindowTextA(bDrawn ? done.strPath.c_str() : TranslateText(SEARCH_NOT_FOUND_TEXT));

    if (m_draw.Job().bNoRepeat && !m_bTallStatus) {
        m_bTallStatus = true;
        LayOutBelowStatus();
    }
    // A screen reader hears the drawn file's name with the news of the draw.
    const std::string strName =
        bDrawn ? done.strPath.substr(done.strPath.rfind(PATH_SEPARATOR) + 1) : std::string();
    SetStatusTextAfter(GetDlgItem(IDC_STATUS), strName.c_str(), done.strStatus);
    ShowInPreview(done.strPath);

    // Whether a file was drawn is the draw's to say, never the field's text,
    // which may be a file's name as well as the text for none.
    const bool bExists =
        bDrawn && GetFileAttributesA(done.strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    GetDlgItem(IDC_EXECUTE)->EnableWindow(bExists ? TRUE : FALSE);
    GetDlgItem(IDC_DRAW)->SetWindowTextA(TranslateText(kDrawCaption));
    GetDlgItem(IDC_NO_RESEARCH)->EnableWindow(TRUE);

    // The folder drawn from leads the recent folders that the desktop's search
    // offers. Without waiting: a record lost to another copy's change of the
    // same moment costs less than a window held up.
    if (bDrawn) {
        RecordRecentFolder(DefaultRecentFoldersPath(), m_draw.Job().walk.szFolder);
        OfferRecentFolders();
    }

    if (IsDlgButtonChecked(IDC_AUTO_EXECUTE) && bExists)
        OnExecute();
    return 0;
}
