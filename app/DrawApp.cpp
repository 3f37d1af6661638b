#include "app/DrawApp.h"

#include "app/CommandLine.h"
#include "app/SettingsPath.h"
#include "platform/system/files/ModuleFileName.h"
#include "platform/system/listing/FileAttributes.h"
#include "platform/system/process/ExitProcess.h"
#include "platform/system/text/PathFolder.h"
#include "platform/system/text/Translation.h"
#include "platform/window/MessageBox.h"
#include "res/Resource.h"
#include "ui/DrawDlg.h"
#include "ui/PathMessage.h"

#include <cstdlib>
#include <cstring>
#include <string>

CDrawApp g_app;

CDrawApp::CDrawApp() : CWinApp("Velbrina") {
    // Docks and the desktop's "open with" find the window by this name.
    SetAppID("org.velbrina.Velbrina");
    SetAppIcon(IDR_MAINFRAME);
}

BOOL CDrawApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControls();

    if (m_pszProfileName != nullptr) {
        std::free(m_pszProfileName);
        m_pszProfileName = nullptr;

        std::string strModule;
        if (GetModuleFileNameA(nullptr, strModule) == 0)
            return FALSE;
        // The folder keeps its separator; the path has no length limit here,
        // so the buffer is sized to it.
        const std::string strFolder = FolderPartOf(strModule);
        if (strFolder.empty())
            return FALSE;
        const std::string strProfile = SettingsPathFor(strFolder, VELBRINA_INSTALLED_BIN_FOLDER);
        auto* pszProfile = static_cast<char*>(std::malloc(strProfile.size() + 1));
        if (pszProfile == nullptr) {
            AfxMessageBox(TranslateText(TRANSLATABLE("DrawApp", "メモリ不足エラーです。")), MB_OK,
                          0);
            return FALSE;
        }
        std::memcpy(pszProfile, strProfile.c_str(), strProfile.size() + 1);
        m_pszProfileName = pszProfile;
    }

    CDrawDlg dlg;
    dlg.m_bDrawAtStart = m_bDrawArgument;
    if (m_bFolderArgument) {
        // A file stands for its folder, as a dropped one does; a path that names
        // nothing is said, and the stored folder is shown instead.
        const DWORD dwAttributes = GetFileAttributesA(m_strFolderArgument);
        if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
            SayWithPath(IDS_NO_SUCH_FOLDER, m_strFolderArgument);
            // Not from the stored folder either: the user named another.
            dlg.m_bDrawAtStart = false;
        } else if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            dlg.m_strStartFolder = AbsoluteFolder(m_strFolderArgument.Str());
        } else {
            dlg.m_strStartFolder = FolderOfFile(m_strFolderArgument.Str());
        }
    }
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The settings are kept; a search that a hung listing holds in the kernel
    // may wake at any moment and use what the ending program would free.
    if (dlg.SearchLeftRunning())
        ExitProcess(0);
    // The window object goes here; with FALSE the application ends without a
    // message loop of its own.
    return FALSE;
}
