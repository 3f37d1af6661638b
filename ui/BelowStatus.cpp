// What the window shows below its fields: the status line, which no-repeat
// draws make three lines high, and the preview of the drawn file, which the
// window grows by while its option is on. Laid out in dialog units from the
// template, as the rest of the window is.

#include "platform/system/resources/Resources.h"
#include "res/Resource.h"
#include "ui/DrawDlg.h"

#include <algorithm>

namespace {

// The status line's height after a no-repeat draw: three lines of the dialog
// font (8 units each, and room below them), which its longest text (seven-digit
// counts, a new round, the files left and a history not saved) takes in
// Japanese.
constexpr int kTallStatusHeightUnits = 3 * 8 + 2;

// The preview: as wide as the status line, below it after a gap, and tall
// enough for a picture to be seen and the facts of a file to fit in three
// lines beside its icon.
constexpr int kPreviewGapUnits = 4;
constexpr int kPreviewHeightUnits = 110;

} // namespace

void CDrawDlg::ShowPreviewAsOptionsSay() {
    const bool bShown = m_preview.GetSafeHwnd() != nullptr;
    if (bShown == (m_options.bShowPreview != 0))
        return;
    if (bShown) {
        m_preview.DestroyWindow();
    } else {
        m_preview.Create(RECT{0, 0, 0, 0}, this);
    }
    // Laid out first: the preview fits what it shows to its size.
    LayOutBelowStatus();
    if (!bShown)
        m_preview.ShowFile(m_strPreviewed);
}

void CDrawDlg::ShowInPreview(const std::string& strPath) {
    m_strPreviewed = strPath;
    m_preview.ShowFile(strPath);
}

void CDrawDlg::LayOutBelowStatus() {
    const DialogTemplate* pDialog = FindDialogTemplate(AfxGetResourceHandle(), IDD_MAIN);
    if (!pDialog)
        return;
    const auto item = std::find_if(pDialog->items.begin(), pDialog->items.end(),
                                   [](const DialogItem& i) { return i.nId == IDC_STATUS; });
    if (item == pDialog->items.end())
        return;
    const int nBottomMarginUnits = pDialog->nHeight - (item->nY + item->nHeight);

    RECT status = {item->nX, item->nY, item->nX + item->nWidth,
                   item->nY + (m_bTallStatus ? kTallStatusHeightUnits : item->nHeight)};
    LONG nBottomUnits = status.bottom;
    MapDialogRect(&status);
    GetDlgItem(IDC_STATUS)->MoveWindow(&status);
    if (m_preview.GetSafeHwnd() != nullptr) {
        RECT area = {item->nX, nBottomUnits + kPreviewGapUnits, item->nX + item->nWidth,
                     nBottomUnits + kPreviewGapUnits + kPreviewHeightUnits};
        nBottomUnits = area.bottom;
        MapDialogRect(&area);
        m_preview.MoveWindow(&area);
    }

    RECT needed = {0, 0, 0, std::max<LONG>(pDialog->nHeight, nBottomUnits + nBottomMarginUnits)};
    MapDialogRect(&needed);
    RECT client;
    GetClientRect(&client);
    if (client.bottom == needed.bottom)
        return;
    RECT frame;
    GetWindowRect(&frame);
    SetWindowPos(nullptr, 0, 0, frame.right - frame.left,
                 frame.bottom - frame.top + needed.bottom - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER);
}
