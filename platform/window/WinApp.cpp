#include "platform/window/WinApp.h"

#include "platform/system/files/ModuleFileName.h"
#include "platform/system/files/Profile.h"
#include "platform/system/files/ProfileText.h"
#include "platform/system/files/WholeFile.h"
#include "platform/system/resources/Resources.h"
#include "platform/system/text/Translation.h"
#include "platform/window/DialogUnits.h"
#include "platform/window/DisplayText.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/QtTexts.h"
#include "platform/window/WindowSystemStart.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

CWinApp* g_pApp = nullptr;

// The executable's file name without its extension; empty when it is unknown.
std::string ExecutableName() {
    std::string strPath;
    if (GetModuleFileNameA(nullptr, strPath) == 0)
        return "";
    std::string strName = strPath.substr(strPath.rfind(PATH_SEPARATOR) + 1);
    const std::size_t nDot = strName.rfind('.');
    if (nDot != std::string::npos && nDot != 0)
        strName.resize(nDot);
    return strName;
}

// The executable's file name with ".ini" in place of its extension, in the
// current folder: where the settings go unless the application says otherwise.
char* DefaultProfileName() {
    const std::string strName = ExecutableName();
    return strName.empty() ? nullptr : strdup((strName + ".ini").c_str());
}

} // namespace

CWinApp::CWinApp(const char* pszAppName) : m_pszAppName(pszAppName) {
    if (g_pApp == nullptr)
        g_pApp = this;
}

CWinApp::~CWinApp() {
    std::free(m_pszProfileName);
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

CString CWinApp::GetProfileStringA(const char* lpszSection, const char* lpszEntry,
                                   const char* lpszDefault) {
    if (m_pszProfileName == nullptr)
        return CString(lpszDefault);
    return CString(GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault, m_pszProfileName));
}

int CWinApp::GetProfileIntA(const char* lpszSection, const char* lpszEntry, int nDefault) {
    if (m_pszProfileName == nullptr)
        return nDefault;
    return GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileStringA(const char* lpszSection, const char* lpszEntry,
                                  const char* lpszValue) {
    if (!lpszSection || !lpszEntry || !lpszValue)
        return FALSE;
    if (m_bCollectingWrites) {
        m_collectedWrites.push_back({lpszSection, lpszEntry, lpszValue});
        return IsWritableProfileEntry(lpszSection, lpszEntry, lpszValue) ? TRUE : FALSE;
    }
    return WriteProfileEntries({{lpszSection, lpszEntry, lpszValue}});
}

void CWinApp::BeginProfileWrites() {
    m_bCollectingWrites = true;
    m_collectedWrites.clear();
}

BOOL CWinApp::EndProfileWrites() {
    m_bCollectingWrites = false;
    std::vector<ProfileEntry> entries = std::move(m_collectedWrites);
    m_collectedWrites.clear();
    return WriteProfileEntries(entries);
}

BOOL CWinApp::WriteProfileEntries(const std::vector<ProfileEntry>& entries) {
    if (m_pszProfileName == nullptr)
        return FALSE;
    // A folder that cannot be made shows as the write's own failure.
    MakeFoldersOf(m_pszProfileName);
    return WritePrivateProfileEntries(entries, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue) {
    return WriteProfileStringA(lpszSection, lpszEntry, std::to_string(nValue).c_str());
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return LoadIconA(AfxGetResourceHandle(), nIDResource);
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

CString AfxGetAppName() {
    if (g_pApp != nullptr && g_pApp->m_pszAppName != nullptr)
        return CString(g_pApp->m_pszAppName);
    return CString(ExecutableName());
}

CWinApp* AfxGetThread() {
    return g_pApp;
}

int AfxWinMain(int argc, char** argv) {
    // Qt would take options from the command line; the program reads its own.
    static char szName[] = "velbrina";
    char* qtArgv[] = {argc > 0 ? argv[0] : szName, nullptr};
    int qtArgc = 1;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return 1;
    // Before the application is made, so that the window's class is the id too.
    if (!pApp->GetAppID().IsEmpty()) {
        const QString appId = Utf8Text(pApp->GetAppID());
        QCoreApplication::setApplicationName(appId);
        QGuiApplication::setDesktopFileName(appId);
    }
    // The program's texts and Qt's own speak the user's language from the
    // first window on, and the program's already where no display is found.
    const std::string strLanguage = LoadProgramTexts();
    const std::unique_ptr<QApplication> application = StartWindowSystem(qtArgc, qtArgv);
    LoadQtTexts(strLanguage);
    // Templates give their dialogs a font in the language of the texts; the
    // other windows, menus and message boxes, which no template describes,
    // take it too, so that no window mixes two faces.
    if (HINSTANCE hResources = AfxGetResourceHandle();
        hResources != nullptr && !hResources->dialogs.empty())
        SetApplicationFont(hResources->dialogs.front());
    if (HICON hIcon = pApp->GetAppIcon() != 0 ? pApp->LoadIcon(pApp->GetAppIcon()) : nullptr)
        QApplication::setWindowIcon(hIcon->every);
    std::free(pApp->m_pszProfileName);
    pApp->m_pszProfileName = DefaultProfileName();
    pApp->InitInstance();
    return 0;
}
