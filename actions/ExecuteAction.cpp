/*
 * Turns an action index into a shell call or a clipboard transfer. Opening a file is the one
 * action that may ask first: IsExecutable decides whether the user sees the warning. The folder
 * part of the path serves both as the target of the open-folder action and as the working folder
 * of a program that is started. The two file transfers share one helper and differ only in the
 * drop effect.
 */
#include "actions/ExecuteAction.h"

#include "actions/ClipboardTransfers.h"
#include "platform/desktop/Shell.h"
#include "platform/system/process/RunnableProgram.h"
#include "platform/system/text/PathFolder.h"
#include "platform/system/text/PathMatch.h"
#include "platform/system/text/Translation.h"
#include "platform/window/MessageBox.h"

#include <cstring>

namespace {

const char kExecutableList[] = "*.bat; *.com; *.exe; *.lnk; *.pif; *.scr; *.vbs";
// Launchers that run code when opened here, as the list's types do.
const char kLauncherList[] = "*.desktop";
const char kConfirmText[] =
    TRANSLATABLE("ExecuteAction", "\nは実行ファイルです。\n何かわからない実行ファイルを開くことは"
                                  "危険です。\nそれでも開きますか？");
const char kConfirmCaption[] = TRANSLATABLE("ExecuteAction", "実行ファイルを開く確認");

// The folder of a path, closing separator included; a path without a separator
// stays whole.
CString FolderOfPath(const CString& strPath) {
    std::string strFolder = FolderPartOf(strPath.Str());
    return strFolder.empty() ? strPath : CString(strFolder);
}

// One match among the three tests is enough to bring up the warning. The lists go by the name's
// pattern; IsRunnableProgram is asked only when neither list matches.
bool IsExecutable(const CString& strPath) {
    return PathMatchSpecA(strPath, kExecutableList) || PathMatchSpecA(strPath, kLauncherList) ||
           IsRunnableProgram(strPath);
}

void OpenFile(HWND hWndOwner, const CString& strPath) {
    if (!IsExecutable(strPath)) {
        ShellExecuteA(hWndOwner, "open", strPath, nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    CString strText = strPath + TranslateText(kConfirmText);
    // MB_DEFBUTTON2 puts the default on No, so pressing Enter at once does not start the program.
    // Any result but IDYES, including the 0 of a box that could not be shown, leaves the file
    // unopened.
    if (MessageBoxA(hWndOwner, strText, TranslateText(kConfirmCaption),
                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return;
    ShellExecuteA(hWndOwner, "open", strPath, nullptr, FolderOfPath(strPath), SW_SHOWNORMAL);
}

void ShowProperties(HWND hWndOwner, const CString& strPath) {
    SHELLEXECUTEINFOA sei;
    // Members not set below must be zero or null, as the call reads the whole structure; cbSize
    // tells it which layout it was given.
    std::memset(&sei, 0, sizeof sei);
    sei.cbSize = sizeof sei;
    // "properties" is a verb of the shortcut menu, which the shell finds only with
    // SEE_MASK_INVOKEIDLIST. The other flag keeps the shell from showing its own error box.
    sei.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
    sei.hwnd = hWndOwner;
    sei.lpVerb = "properties";
    sei.lpFile = strPath;
    sei.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&sei);
}

void PutFileOnClipboard(HWND hWndOwner, const CString& strPath, DWORD dwEffect) {
    CStringArray files;
    // The array starts empty, so setting index 0 grows it to exactly one path.
    files.SetAtGrow(0, strPath);
    PutFilesOnClipboard(hWndOwner, &files, dwEffect);
}

} // namespace

void ExecuteAction(HWND hWndOwner, const CString& strPath, int nAction) {
    switch (nAction) {
    case ACTION_OPEN_FILE:
        OpenFile(hWndOwner, strPath);
        break;
    case ACTION_OPEN_FOLDER:
        ShellExecuteA(hWndOwner, "open", FolderOfPath(strPath), nullptr, nullptr, SW_SHOWNORMAL);
        break;
    case ACTION_EXPLORE_FOLDER:
        // The file itself: the file manager opens its folder with it selected.
        ShellExecuteA(hWndOwner, "explore", strPath, nullptr, nullptr, SW_SHOWNORMAL);
        break;
    case ACTION_PROPERTIES:
        ShowProperties(hWndOwner, strPath);
        break;
    case ACTION_COPY_PATH:
        CopyTextToClipboard(hWndOwner, strPath);
        break;
    case ACTION_COPY_FILE:
        PutFileOnClipboard(hWndOwner, strPath, DROPEFFECT_COPY);
        break;
    case ACTION_CUT_FILE:
        PutFileOnClipboard(hWndOwner, strPath, DROPEFFECT_MOVE);
        break;
    default:
        break;
    }
}
