#include "ui/SettingsNotSaved.h"

#include "platform/system/FileAttributes.h"
#include "platform/window/MessageBox.h"
#include "platform/window/WinApp.h"
#include "res/Resource.h"

void SayIfSettingsNotSaved(BOOL bSaved) {
    const char* pszProfile = AfxGetApp()->m_pszProfileName;
    if (bSaved || pszProfile == nullptr ||
        GetFileAttributesA(pszProfile) == FILE_ATTRIBUTE_READONLY)
        return;
    CString strText;
    strText.LoadStringA(IDS_SETTINGS_NOT_SAVED);
    AfxMessageBox(strText + "\n" + pszProfile, MB_OK, 0);
}
