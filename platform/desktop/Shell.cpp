#include "platform/desktop/Shell.h"

#include "platform/desktop/FileManagerBus.h"
#include "platform/desktop/PropertiesWindow.h"
#include "platform/system/DetachedProcess.h"
#include "platform/system/FileUri.h"
#include "platform/system/RunnableProgram.h"
#include "platform/window/WidgetHandle.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

constexpr std::intptr_t kDone = 42;
constexpr std::intptr_t kFileNotFound = 2;
constexpr std::intptr_t kNoAssociation = 31;

HINSTANCE Result(std::intptr_t nCode) {
    return reinterpret_cast<HINSTANCE>(nCode);
}

std::intptr_t Open(const std::string& strPath, const char* pszFolder) {
    if (pszFolder && IsRunnableProgram(strPath.c_str()))
        return StartDetached({strPath}, pszFolder) ? kDone : kNoAssociation;
    return StartDetached({"xdg-open", strPath}, pszFolder) ? kDone : kNoAssociation;
}

void Explore(const std::string& strFolder) {
    AskFileManager(QStringLiteral("ShowFolders"), FileUriFromPath(strFolder), [strFolder] {
        StartDetached({"xdg-open", strFolder}, nullptr);
    });
}

void ShowProperties(HWND hwnd, const std::string& strPath) {
    QPointer<QWidget> owner = WidgetFromHandle(hwnd);
    const bool bOwned = owner;
    AskFileManager(QStringLiteral("ShowItemProperties"), FileUriFromPath(strPath), [=] {
        // A window that is gone meanwhile gets no orphaned properties window.
        if (owner || !bOwned)
            ShowPropertiesWindow(owner, strPath);
    });
}

std::intptr_t Execute(HWND hwnd, const char* pszVerb, const char* pszFile,
                      const char* pszParameters, const char* pszDirectory) {
    if (pszParameters && *pszParameters)
        return kNoAssociation;
    const std::string strPath = AbsolutePath(pszFile ? pszFile : "");
    struct stat st {};
    if (strPath.empty() || stat(strPath.c_str(), &st) != 0)
        return kFileNotFound;
    const char* pszFolder = pszDirectory && *pszDirectory ? pszDirectory : nullptr;
    if (!pszVerb || std::strcmp(pszVerb, "open") == 0)
        return Open(strPath, pszFolder);
    if (std::strcmp(pszVerb, "explore") == 0) {
        Explore(strPath);
        return kDone;
    }
    if (std::strcmp(pszVerb, "properties") == 0) {
        ShowProperties(hwnd, strPath);
        return kDone;
    }
    return kNoAssociation;
}

} // namespace

HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile,
                        const char* lpParameters, const char* lpDirectory, int /*nShowCmd*/) {
    return Result(Execute(hwnd, lpOperation, lpFile, lpParameters, lpDirectory));
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo) {
    if (!pExecInfo || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOA))
        return FALSE;
    std::intptr_t nResult = Execute(pExecInfo->hwnd, pExecInfo->lpVerb, pExecInfo->lpFile,
                                    pExecInfo->lpParameters, pExecInfo->lpDirectory);
    pExecInfo->hInstApp = Result(nResult);
    return nResult > 32 ? TRUE : FALSE;
}
