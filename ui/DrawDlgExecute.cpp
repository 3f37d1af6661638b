// The execute button, and the automatic action after a draw: the chosen action
// on the path that the field of the drawn file shows.

#include "actions/ExecuteAction.h"
#include "platform/system/listing/FileAttributes.h"
#include "platform/system/text/Translation.h"
#include "res/Resource.h"
#include "ui/DrawDlg.h"

namespace {

const char kGoneText[] =
    TRANSLATABLE("MainDialog", "引いたファイルは移動されたか削除されています。");

} // namespace

void CDrawDlg::OnExecute() {
    CString strPath;
    GetDlgItem(IDC_RESULT)->GetWindowTextA(strPath);
    // The file may have gone since its draw: said, rather than an action that
    // silently finds nothing, and Go waits for the next draw.
    if (GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES) {
        GetDlgItem(IDC_STATUS)->SetWindowTextA(TranslateText(kGoneText));
        GetDlgItem(IDC_EXECUTE)->EnableWindow(FALSE);
        return;
    }
    const int nAction = static_cast<int>(GetDlgItem(IDC_ACTION)->SendMessageA(CB_GETCURSEL));
    ExecuteAction(m_hWnd, strPath, nAction);
}
