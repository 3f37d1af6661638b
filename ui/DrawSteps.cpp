// Back and forward through the window's draws, by the keys Alt+Left and
// Alt+Right and by the drawn file's menu, which also lists the newest draws.
// A step only shows a draw again: the drawn file's field, the execute button
// as a draw leaves it, and the status line saying which draw it is. It draws
// nothing, runs no action and leaves every history as it was.

#include "actions/ClipboardTransfers.h"
#include "platform/system/listing/FileAttributes.h"
#include "platform/system/text/Translation.h"
#include "platform/window/Menu.h"
#include "res/Resource.h"
#include "ui/DrawDlg.h"

#include <string>

namespace {

const char kShownText[] = TRANSLATABLE("MainDialog", "%2件中%1件目の引いたファイル: %3");
const char kPreviousEntry[] = TRANSLATABLE("MainDialog", "前に引いたファイル(&B)");
const char kNextEntry[] = TRANSLATABLE("MainDialog", "次に引いたファイル(&F)");
const char kCopyEntry[] = TRANSLATABLE("MainDialog", "パスをコピー(&C)");

// A step's entry: its text, and after a tab the key that takes the same step.
std::string StepEntry(const char* pszEntry, const char* pszKey) {
    std::string strEntry = TranslateText(pszEntry);
    strEntry += '\t';
    strEntry += pszKey;
    return strEntry;
}

// A path as a menu entry's text: its own "&" shown as it is, after the access
// key of its place in the list (1 to 9, then 0).
std::string DrawEntry(int nPlace, const std::string& strPath) {
    std::string strEntry = {'&', static_cast<char>('0' + (nPlace + 1) % 10), ' '};
    for (const char c : strPath) {
        strEntry += c;
        if (c == '&')
            strEntry += '&';
    }
    return strEntry;
}

} // namespace

void CDrawDlg::OnDrawPrevious() {
    if (m_draw.ShowPrevious())
        ShowKeptDraw();
}

void CDrawDlg::OnDrawNext() {
    if (m_draw.ShowNext())
        ShowKeptDraw();
}

void CDrawDlg::OnDrawRecent(UINT nID) {
    const std::size_t nPlace = nID - ID_DRAW_RECENT_FIRST;
    const std::size_t nCount = m_draw.Draws().size();
    if (nPlace < nCount && m_draw.ShowDraw(nCount - 1 - nPlace))
        ShowKeptDraw();
}

void CDrawDlg::OnCopyShownPath() {
    // The bytes of the draw shown, not the field's decoded form.
    if (!m_draw.IsRunning() && m_draw.Shown() < m_draw.Draws().size())
        CopyTextToClipboard(m_hWnd, m_draw.Draws()[m_draw.Shown()].c_str());
}

void CDrawDlg::ShowKeptDraw() {
    const std::vector<std::string>& draws = m_draw.Draws();
    const std::string& strPath = draws[m_draw.Shown()];
    GetDlgItem(IDC_RESULT)->SetWindowTextA(strPath.c_str());
    ShowInPreview(strPath);
    // As after a draw: an action may act on it only while it is there.
    const bool bExists = GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    GetDlgItem(IDC_EXECUTE)->EnableWindow(bExists ? TRUE : FALSE);
    // The status line is what a screen reader reads out: the place and the
    // name of the draw now shown.
    const std::string strName = strPath.substr(strPath.rfind(PATH_SEPARATOR) + 1);
    GetDlgItem(IDC_STATUS)
        ->SetWindowTextA(TranslateFormat(kShownText, {std::to_string(m_draw.Shown() + 1),
                                                      std::to_string(draws.size()), strName})
                             .c_str());
}

void CDrawDlg::OnContextMenu(HWND hWnd, POINT point) {
    if (hWnd != GetDlgItem(IDC_RESULT)->m_hWnd) {
        Default();
        return;
    }
    const std::vector<std::string>& draws = m_draw.Draws();
    // While a search runs the field shows it, and no draw can be shown.
    const bool bIdle = !m_draw.IsRunning();
    const std::size_t nShown = m_draw.Shown();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenuA(MF_STRING | (bIdle && nShown > 0 && !draws.empty() ? 0 : MF_GRAYED),
                     ID_DRAW_PREVIOUS, StepEntry(kPreviousEntry, "Alt+Left").c_str());
    menu.AppendMenuA(MF_STRING | (bIdle && nShown + 1 < draws.size() ? 0 : MF_GRAYED), ID_DRAW_NEXT,
                     StepEntry(kNextEntry, "Alt+Right").c_str());
    if (!draws.empty())
        menu.AppendMenuA(MF_SEPARATOR);
    for (int nPlace = 0; nPlace < DRAWS_IN_MENU && static_cast<std::size_t>(nPlace) < draws.size();
         ++nPlace) {
        const std::size_t nIndex = draws.size() - 1 - static_cast<std::size_t>(nPlace);
        menu.AppendMenuA(MF_STRING | (nIndex == nShown ? MF_CHECKED : 0) | (bIdle ? 0 : MF_GRAYED),
                         ID_DRAW_RECENT_FIRST + nPlace, DrawEntry(nPlace, draws[nIndex]).c_str());
    }
    // What the field's own menu gave: its path to paste elsewhere.
    menu.AppendMenuA(MF_SEPARATOR);
    menu.AppendMenuA(MF_STRING | (bIdle && nShown < draws.size() ? 0 : MF_GRAYED),
                     ID_DRAW_COPY_PATH, TranslateText(kCopyEntry));
    menu.TrackPopupMenu(point.x, point.y, this);
}
