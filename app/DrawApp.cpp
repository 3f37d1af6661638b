#include "app/DrawApp.h"

#include "platform/system/Mbcs.h"
#include "platform/system/ModuleFileName.h"
#include "platform/window/MessageBox.h"
#include "ui/DrawDlg.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kProfileFileName[] = "velbrina.ini";

} // namespace

CDrawApp g_app;

BOOL CDrawApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControls();

    if (m_pszProfileName != nullptr) {
        std::free(m_pszProfileName);
        m_pszProfileName = nullptr;

        std::string strModule;
        if (GetModuleFileNameA(nullptr, strModule) == 0)
            return FALSE;
        // The separator is found by characters, so the trail byte of a
        // double-byte character is never taken for one.
        const auto* pszModule = reinterpret_cast<const unsigned char*>(strModule.c_str());
        const unsigned char* pSeparator =
            _mbsrchr(pszModule, static_cast<unsigned char>(PATH_SEPARATOR));
        if (pSeparator == nullptr)
            return FALSE;
        // The folder keeps its separator; the path has no length limit here,
        // so the buffer is sized to it.
        const auto nFolder = static_cast<std::size_t>(_mbsinc(pSeparator) - pszModule);
        auto* pszProfile = static_cast<char*>(std::malloc(nFolder + sizeof kProfileFileName));
        if (pszProfile == nullptr) {
            AfxMessageBox("メモリ不足エラーです。", MB_OK, 0);
            return FALSE;
        }
        std::memcpy(pszProfile, strModule.data(), nFolder);
        std::memcpy(pszProfile + nFolder, kProfileFileName, sizeof kProfileFileName);
        m_pszProfileName = pszProfile;
    }

    CDrawDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The window object goes here; with FALSE the application ends without a
    // message loop of its own.
    return FALSE;
}
