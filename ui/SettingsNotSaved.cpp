/*
 * Passes a failed settings write on to SayWithPath, except where a message would be pointless.
 */
#include "ui/SettingsNotSaved.h"

#include "platform/system/listing/FileAttributes.h"
#include "platform/window/WinApp.h"
#include "res/Resource.h"
#include "ui/PathMessage.h"

void SayIfSettingsNotSaved(BOOL bSaved) {
    const char* pszProfile = AfxGetApp()->m_pszProfileName;
    // The null test comes first because the attribute query needs a path.
    if (bSaved || pszProfile == nullptr ||
        GetFileAttributesA(pszProfile) == FILE_ATTRIBUTE_READONLY)
        return;
    SayWithPath(IDS_SETTINGS_NOT_SAVED, pszProfile);
}
