/*
 * Shows one file's or folder's details in a dialog of labelled rows. ShowPropertiesWindow takes a
 * single stat of the path, and that record supplies the size, times, permissions and kind; the
 * path text gives name and folder. Small helpers turn each value into text, and ValueLabel wraps
 * it in a label the user can select and copy. For a regular file the type also needs a second look
 * at the disk, since TypeText reads the start of its contents.
 */
#include "platform/desktop/PropertiesWindow.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/text/PathFolder.h"
#include "platform/system/text/Translation.h"
#include "platform/window/DisplayText.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>
#include <sys/stat.h>

namespace {

// How much of a file the type is guessed from, as file managers do.
constexpr std::size_t kTypeSniffBytes = 4096;

// The window's texts, shown in the language of the program's texts. Kept here
// because the program's texts build on this layer, not the reverse.
constexpr char kTitleSuffix[] = TRANSLATABLE("PropertiesWindow", " のプロパティ");
constexpr char kNameLabel[] = TRANSLATABLE("PropertiesWindow", "名前:");
constexpr char kFolderLabel[] = TRANSLATABLE("PropertiesWindow", "場所:");
constexpr char kTypeLabel[] = TRANSLATABLE("PropertiesWindow", "種類:");
constexpr char kSizeLabel[] = TRANSLATABLE("PropertiesWindow", "サイズ:");
constexpr char kModifiedLabel[] = TRANSLATABLE("PropertiesWindow", "更新日時:");
constexpr char kAccessedLabel[] = TRANSLATABLE("PropertiesWindow", "アクセス日時:");
// The status change time: Linux keeps no creation time that stat gives.
constexpr char kChangedLabel[] = TRANSLATABLE("PropertiesWindow", "状態変更日時:");
constexpr char kPermissionsLabel[] = TRANSLATABLE("PropertiesWindow", "アクセス許可:");
constexpr char kFolderType[] = TRANSLATABLE("PropertiesWindow", "フォルダ");
constexpr char kSpecialFileType[] = TRANSLATABLE("PropertiesWindow", "特殊ファイル");
constexpr char kBytesUnit[] = TRANSLATABLE("PropertiesWindow", " バイト");

// The mode decides first, so only a regular file is opened; its type then comes from its name
// together with its first bytes.
QString TypeText(const std::string& strPath, const std::string& strName, const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return TranslatedText(kFolderType);
    if (!S_ISREG(st.st_mode))
        return TranslatedText(kSpecialFileType);
    // Never blocks: the item may have become a FIFO since the stat.
    QByteArray head(kTypeSniffBytes, Qt::Uninitialized);
    ssize_t nRead = ReadFileHead(strPath.c_str(), head.data(), kTypeSniffBytes);
    // A failed read counts as an empty one. The buffer starts uninitialized, so it must shrink to
    // what was read before the type is guessed from it.
    head.resize(nRead > 0 ? nRead : 0);
    QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(DisplayText(strName), head);
    return type.comment() + QStringLiteral(" (") + type.name() + QLatin1Char(')');
}

// Local time in whole seconds; the nanoseconds of ts are dropped.
QString TimeText(const timespec& ts) {
    return QDateTime::fromSecsSinceEpoch(ts.tv_sec).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// Formats the mode as ls does, with the octal value after it: a regular file of mode 0644 gives
// "-rw-r--r-- (0644)". The set-id and sticky bits show in the octal part only.
QString PermissionText(mode_t mode) {
    char kind = S_ISDIR(mode) ? 'd' : S_ISLNK(mode) ? 'l' : S_ISREG(mode) ? '-' : '?';
    QString strText(kind);
    const char* pszBits = "rwxrwxrwx";
    // The mask moves from the owner's read bit (0400, i = 0) down to the others' execute bit
    // (0001, i = 8), in step with the letters.
    for (int i = 0; i < 9; ++i)
        strText += (mode & (0400 >> i)) ? QLatin1Char(pszBits[i]) : QLatin1Char('-');
    return strText + QStringLiteral(" (%1)").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

QLabel* ValueLabel(const QString& strText) {
    auto* label = new QLabel;
    // Names are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setText(strText);
    return label;
}

} // namespace

bool ShowPropertiesWindow(QWidget* owner, const std::string& strPath) {
    struct stat st {};
    // stat follows symbolic links, so a link is described by its target, and one whose target is
    // gone gives false.
    if (strPath.empty() || stat(strPath.c_str(), &st) != 0)
        return false;

    // A folder's path may end in separators; its name is the last part before them.
    std::string strItem = strPath;
    // "/home/a//" becomes "/home/a"; the size test keeps the root as "/".
    while (strItem.size() > 1 && strItem.back() == '/')
        strItem.pop_back();
    // The root has no last part and no parent, so it is its own name and its folder row stays
    // empty.
    const bool bRoot = strItem == "/";
    std::string strName = bRoot ? strItem : strItem.substr(FolderPartOf(strItem).size());
    std::string strFolder = bRoot ? std::string() : FolderOf(strItem);

    auto* window = new QDialog(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(DisplayText(strName) + TranslatedText(kTitleSuffix));
    auto* form = new QFormLayout;
    form->addRow(TranslatedText(kNameLabel), ValueLabel(DisplayText(strName)));
    form->addRow(TranslatedText(kFolderLabel), ValueLabel(DisplayText(strFolder)));
    form->addRow(TranslatedText(kTypeLabel), ValueLabel(TypeText(strPath, strName, st)));
    // The Japanese locale groups the digits: 1234567 is shown as 1,234,567.
    form->addRow(
        TranslatedText(kSizeLabel),
        ValueLabel(QLocale(QLocale::Japanese).toString(static_cast<qlonglong>(st.st_size)) +
                   TranslatedText(kBytesUnit)));
    form->addRow(TranslatedText(kModifiedLabel), ValueLabel(TimeText(st.st_mtim)));
    form->addRow(TranslatedText(kAccessedLabel), ValueLabel(TimeText(st.st_atim)));
    form->addRow(TranslatedText(kChangedLabel), ValueLabel(TimeText(st.st_ctim)));
    form->addRow(TranslatedText(kPermissionsLabel), ValueLabel(PermissionText(st.st_mode)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so a click arrives as rejected; closing then also
    // deletes the window, through WA_DeleteOnClose.
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // show does not wait, so the caller gets true while the window is still open.
    window->show();
    return true;
}
