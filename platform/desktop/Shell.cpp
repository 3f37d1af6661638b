/*
 * Turns Windows-style shell requests into calls to the Linux desktop. Both entry points lead to
 * Execute, which makes the path absolute, checks that it exists and picks the action by verb.
 * "open" starts a program directly and reports whether that worked. "explore" and "properties" ask
 * the file manager over the bus and return TRUE before its answer is known; their fallbacks run
 * later, in the callback for a failure.
 */
#include "platform/desktop/Shell.h"

#include "platform/desktop/FileManagerBus.h"
#include "platform/desktop/PropertiesWindow.h"
#include "platform/desktop/StartupId.h"
#include "platform/system/process/DetachedProcess.h"
#include "platform/system/process/RunnableProgram.h"
#include "platform/system/text/FileUri.h"
#include "platform/system/text/PathFolder.h"
#include "platform/window/WidgetHandle.h"

#include <QPointer>
#include <QWidget>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Without a working folder even a runnable program goes to xdg-open; pszFolder is null in that
// case.
bool Open(const std::string& strPath, const char* pszFolder) {
    const EnvironmentChanges environment = StartupEnvironment(NewStartupId());
    if (pszFolder && IsRunnableProgram(strPath.c_str()))
        return StartDetached({strPath}, pszFolder, environment);
    return StartDetached({"xdg-open", strPath}, pszFolder, environment);
}

// The folder with its file manager's folder view, or with xdg-open.
void ShowFolder(const std::string& strFolder, const std::string& strStartupId) {
    // The callback can run after this function has returned, so it captures copies of the strings.
    // Here every kind of failure leads to xdg-open.
    AskFileManager(
        QStringLiteral("ShowFolders"), FileUriFromPath(strFolder), strStartupId,
        [=](FileManagerFailure) {
            StartDetached({"xdg-open", strFolder}, nullptr, StartupEnvironment(strStartupId));
        });
}

// A file is shown selected in its folder; where the file manager refuses that,
// the folder is shown alone. One request, so one startup id for every step.
void Explore(const std::string& strPath, bool bFolder) {
    const std::string strStartupId = NewStartupId();
    if (bFolder) {
        ShowFolder(strPath, strStartupId);
        return;
    }
    // The folder keeps its closing separator, as the folder actions give it.
    const std::string strFolder = FolderPartOf(strPath);
    // Only a refusal is worth a second bus request, as it shows that a file manager is there;
    // after any other failure xdg-open is started straight away. For "/home/a/b.txt" both show
    // "/home/a/".
    AskFileManager(
        QStringLiteral("ShowItems"), FileUriFromPath(strPath), strStartupId,
        [=](FileManagerFailure failure) {
            if (failure == FileManagerFailure::Refused)
                ShowFolder(strFolder, strStartupId);
            else
                StartDetached({"xdg-open", strFolder}, nullptr, StartupEnvironment(strStartupId));
        });
}

void ShowProperties(HWND hwnd, const std::string& strPath) {
    // The pointer becomes null if the window is destroyed while the answer is awaited.
    QPointer<QWidget> owner = WidgetFromHandle(hwnd);
    // Tells a window that has gone from one that was never given: without an owner from the start,
    // the properties window is still shown.
    const bool bOwned = owner;
    AskFileManager(QStringLiteral("ShowItemProperties"), FileUriFromPath(strPath), NewStartupId(),
                   [=](FileManagerFailure) {
                       // A window that is gone meanwhile gets no orphaned
                       // properties window.
                       if (owner || !bOwned)
                           ShowPropertiesWindow(owner, strPath);
                   });
}

bool Execute(HWND hwnd, const char* pszVerb, const char* pszFile, const char* pszParameters,
             const char* pszDirectory) {
    if (pszParameters && *pszParameters)
        return false;
    // Made absolute before anything is started, because a relative path would be read against
    // pszFolder once a program runs there.
    const std::string strPath = AbsolutePath(pszFile ? pszFile : "");
    struct stat st {};
    if (strPath.empty() || stat(strPath.c_str(), &st) != 0)
        return false;
    // An empty folder counts as none, the same as null.
    const char* pszFolder = pszDirectory && *pszDirectory ? pszDirectory : nullptr;
    // Verbs are compared exactly, so "Open" is an unknown verb and ends in false.
    if (!pszVerb || std::strcmp(pszVerb, "open") == 0)
        return Open(strPath, pszFolder);
    if (std::strcmp(pszVerb, "explore") == 0) {
        // The stat above followed links, so a link to a folder is shown as a folder.
        Explore(strPath, S_ISDIR(st.st_mode));
        return true;
    }
    if (std::strcmp(pszVerb, "properties") == 0) {
        ShowProperties(hwnd, strPath);
        return true;
    }
    return false;
}

} // namespace

BOOL ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile, const char* lpParameters,
                   const char* lpDirectory, int) {
    return Execute(hwnd, lpOperation, lpFile, lpParameters, lpDirectory) ? TRUE : FALSE;
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo) {
    // The size is checked before any other field is read, since a record of another size may be
    // laid out differently.
    if (!pExecInfo || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOA))
        return FALSE;
    return Execute(pExecInfo->hwnd, pExecInfo->lpVerb, pExecInfo->lpFile, pExecInfo->lpParameters,
                   pExecInfo->lpDirectory)
               ? TRUE
               : FALSE;
}
