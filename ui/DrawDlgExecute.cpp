// The execute button, and the automatic action after a draw: the chosen action
// on the path that the field of the drawn file shows.

#include "actions/ExecuteAction.h"
#include "res/Resource.h"
#include "ui/DrawDlg.h"

void CDrawDlg::OnExecute() {
    CString strPath;
    GetDlgItem(IDC_RESULT)->GetWindowTextA(strPath);
    const int nAction = static_cast<int>(GetDlgItem(IDC_ACTION)->SendMessageA(CB_GETCURSEL));
    ExecuteAction(m_hWnd, strPath, nAction);
}
