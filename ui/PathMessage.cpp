/*
 * Loads a string-table text, appends a newline and the path, and shows both.
 */
#include "ui/PathMessage.h"

#include "platform/system/text/CString.h"
#include "platform/window/MessageBox.h"

void SayWithPath(UINT nIDText, const char* pszPath) {
    CString strText;
    strText.LoadStringA(nIDText);
    AfxMessageBox(strText + "\n" + pszPath, MB_OK, 0);
}
