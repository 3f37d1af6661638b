#include "platform/desktop/FolderBrowser.h"

#include "platform/system/text/Translation.h"
#include "platform/window/DisplayText.h"
#include "platform/window/WidgetHandle.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <utility>

struct ITEMIDLIST {
    std::string strPath;
};

namespace {

// The chooser's labels, buttons and column titles are Qt's own, in the language
// of Qt's catalogue. Qt's catalogues leave a folder's type untranslated, and
// have no entry for a list of folders only: those two are ours. Kept here
// because the program's texts build on this layer, not the reverse.
// The one entry of the type list; the pattern in it lets every folder through.
constexpr char kFolderFilter[] = TRANSLATABLE("FolderBrowser", "フォルダ (*)");
constexpr int kTypeColumn = 2;
constexpr int kModifiedColumn = 3;
constexpr char kFolderType[] = TRANSLATABLE("FolderBrowser", "フォルダ");

// A time as the user's locale writes it short (LC_TIME, which may differ from
// the language of the texts): 05.01.27 14:03 in German, 1/5/27 2:03 PM in
// American English.
QString ModifiedText(const QDateTime& time) {
    return QLocale::system().toString(time, QLocale::ShortFormat);
}

// The detail view over the chooser's file system model, with a folder's type in
// the program's language and times in the locale's form.
class CFolderColumns : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int nRole) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (nRole == Qt::DisplayRole && files != nullptr) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kTypeColumn && files->isDir(source))
                return TranslatedText(kFolderType);
            if (index.column() == kModifiedColumn)
                return ModifiedText(files->lastModified(source));
        }
        return QIdentityProxyModel::data(index, nRole);
    }
};

// The widest time the locale's form can give: every month (a form may name
// it), a two-digit day, a morning and an evening hour (a form may say AM or
// PM), each digit written as the widest one, since digits differ in width.
QString WidestTime(const QFontMetrics& metrics) {
    QChar widestDigit = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c)
        if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(c);
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    QString widest;
    for (int nMonth = 1; nMonth <= 12; ++nMonth) {
        for (int nHour : {10, 22}) {
            const QString text =
                ModifiedText(QDateTime(QDate(2000, nMonth, 28), QTime(nHour, 58, 58)))
                    .replace(digit, QString(widestDigit));
            if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
                widest = text;
        }
    }
    return widest;
}

// The room the name column keeps at least, in average characters of the view's font.
constexpr int kNameColumnCharacters = 32;

// Sizes the columns from the view's own font, whatever state Qt's chooser saved
// from an earlier run (of this program or any other): the size, type and time
// columns as wide as their titles and widest texts, and the name column the
// rest of the view. The view is kept wide enough for all of them with the name
// column's room, its frame and the scroll bar of a long folder, so that no
// column is cut and none needs scrolling to; the chooser grows to hold it.
void FitColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>();
    if (view == nullptr)
        return;
    QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    // The margins that the view draws on each side of an item's text, and one
    // pixel for the text layout's rounding up.
    const int nMargins =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
    const QString strWidestTime = WidestTime(metrics);
    const std::pair<int, QString> widest[] = {{kTypeColumn, TranslatedText(kFolderType)},
                                              {kModifiedColumn, strWidestTime}};
    int nColumns = 0;
    for (int nSection = 1; nSection < header->count(); ++nSection) {
        int nNeeded = header->sectionSizeHint(nSection);
        for (const auto& [nColumn, strText] : widest)
            if (nColumn == nSection)
                nNeeded = std::max(nNeeded, metrics.horizontalAdvance(strText) + nMargins);
        header->resizeSection(nSection, nNeeded);
        nColumns += nNeeded;
    }
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    nColumns +=
        std::max(header->sectionSizeHint(0), metrics.averageCharWidth() * kNameColumnCharacters);
    view->setMinimumWidth(nColumns + 2 * view->frameWidth() +
                          view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view));
}

// Keeps the side bar as wide as its widest place (the home folder's name, a
// long one included) with its frame, whatever width Qt's chooser saved from an
// earlier run, so that no place is cut; the chooser grows to hold it.
void FitSideBar(QFileDialog& dialog) {
    auto* sideBar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (sideBar == nullptr)
        return;
    sideBar->setMinimumWidth(sideBar->sizeHintForColumn(0) + 2 * sideBar->frameWidth() +
                             2 * sideBar->spacing());
}

// Selects the folder that the text names, with its parent in view, so that
// confirming at once gives back that very folder. A text that names no folder
// (one since removed, a mistyped one, a file) opens the chooser in the nearest
// folder above it that is there, rather than wherever the chooser was last.
void SelectFolder(QFileDialog& dialog, const char* pszPath) {
    if (pszPath == nullptr || *pszPath == '\0')
        return;
    QString path = QDir::cleanPath(QFileInfo(QFile::decodeName(pszPath)).absoluteFilePath());
    if (QFileInfo(path).isDir()) {
        dialog.selectFile(path);
        return;
    }
    while (!QFileInfo(path).isDir() && !QDir(path).isRoot())
        path = QFileInfo(path).path();
    dialog.setDirectory(path);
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
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(TranslatedText(kFolderFilter));
    // The dialog takes the model over.
    dialog.setProxyModel(new CFolderColumns);
    FitColumns(dialog);
    FitSideBar(dialog);

    // Nothing is posted to the chooser; the handle is there so that the
    // callback can send it the folder to select.
    CWidgetHandle handle(
        &dialog, [](UINT, WPARAM, LPARAM) {},
        [&dialog](UINT uMsg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (uMsg == BFFM_SETSELECTIONA && wParam == TRUE)
                SelectFolder(dialog, reinterpret_cast<const char*>(lParam));
            return 0;
        });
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
