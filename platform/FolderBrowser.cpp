#include "platform/FolderBrowser.h"

#include "platform/DisplayText.h"
#include "platform/WidgetHandle.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

struct ITEMIDLIST {
    std::string strPath;
};

namespace {

// Selects the folder that the text names, with its parent in view, so that
// confirming at once gives back that very folder.
void SelectFolder(QFileDialog& dialog, const char* pszPath) {
    if (pszPath == nullptr || *pszPath == '\0')
        return;
    const QFileInfo info(QFile::decodeName(pszPath));
    if (!info.isDir())
        return;
    dialog.selectFile(QDir::cleanPath(info.absoluteFilePath()));
}

} // namespace

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* lpbi) {
    // Qt's own chooser rather than the desktop's: it can be limited to folders,
    // and its modal loop is Qt's, which keeps dispatching the posted messages.
    QFileDialog dialog(WidgetFromHandle(lpbi->hwndOwner));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (lpbi->lpszTitle != nullptr)
        dialog.setWindowTitle(DisplayText(lpbi->lpszTitle));

    // Nothing is posted to the chooser; the handle is there so that the
    // callback can address it.
    CWidgetHandle handle(&dialog, [](UINT, WPARAM, LPARAM) {});
    lpbi->iImage = 0;
    if (lpbi->lpfn != nullptr)
        lpbi->lpfn(handle.Handle(), BFFM_INITIALIZED, 0, lpbi->lParam);

    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return nullptr;
    const QString folder = QDir::cleanPath(chosen.first());
    if (lpbi->pszDisplayName != nullptr) {
        const QString name = QFileInfo(folder).fileName();
        *lpbi->pszDisplayName = QFile::encodeName(name.isEmpty() ? folder : name).toStdString();
    }
    return new ITEMIDLIST{QFile::encodeName(folder).toStdString()};
}

BOOL SHGetPathFromIDListA(LPITEMIDLIST pidl, std::string* pstrPath) {
    if (pidl == nullptr)
        return FALSE;
    *pstrPath = pidl->strPath;
    return TRUE;
}

void CoTaskMemFree(LPITEMIDLIST pidl) {
    delete pidl;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    auto* dialog = qobject_cast<QFileDialog*>(WidgetFromHandle(hWnd));
    if (dialog != nullptr && Msg == BFFM_SETSELECTIONA && wParam == TRUE)
        SelectFolder(*dialog, reinterpret_cast<const char*>(lParam));
    return 0;
}
