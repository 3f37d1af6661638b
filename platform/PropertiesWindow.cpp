/*
 * Shows the attributes of a file or folder in a dialog that leaves the program running. One stat
 * at the start supplies the size, times, permissions and kind, and small helpers turn these into
 * text for the rows of a form. Only the type of a regular file needs more: its first bytes are
 * read and judged together with its name. An empty path or a failed stat ends the call with false
 * before any window is made.
 */
#include "platform/PropertiesWindow.h"

#include "platform/DisplayText.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How much of a file the type is guessed from, as file managers do.
constexpr std::size_t kTypeSniffBytes = 4096;

QString TypeText(const std::string& strPath, const std::string& strName, const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("フォルダ");
    // Devices, FIFOs and sockets are named without being opened, as opening one can block or act
    // on a device.
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("特殊ファイル");
    QByteArray head;
    // O_NONBLOCK: the item may have become a FIFO since the stat.
    int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        head.resize(kTypeSniffBytes);
        ssize_t nRead;
        // A signal can interrupt the read before any byte arrives; it is then simply tried again.
        do {
            nRead = read(fd, head.data(), kTypeSniffBytes);
        } while (nRead < 0 && errno == EINTR);
        // Cut to what was read, so that the guess sees no filler after a short file's end; a
        // failed read counts as no bytes.
        head.resize(nRead > 0 ? nRead : 0);
        close(fd);
    }
    QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(DisplayText(strName), head);
    return type.comment() + QStringLiteral(" (") + type.name() + QLatin1Char(')');
}

QString TimeText(const timespec& ts) {
    return QDateTime::fromSecsSinceEpoch(ts.tv_sec).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString PermissionText(mode_t mode) {
    char kind = S_ISDIR(mode) ? 'd' : S_ISLNK(mode) ? 'l' : S_ISREG(mode) ? '-' : '?';
    QString strText(kind);
    const char* pszBits = "rwxrwxrwx";
    // The mask moves from the owner's read bit (0400) down to the others' execute bit (0001), in
    // step with the letters: 0644 gives "rw-r--r--".
    for (int i = 0; i < 9; ++i)
        strText += (mode & (0400 >> i)) ? QLatin1Char(pszBits[i]) : QLatin1Char('-');
    // Four octal digits, so that the set-user-ID, set-group-ID and sticky bits show here, which
    // the letters leave out: a regular file of mode 04755 reads "-rwxr-xr-x (4755)".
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
    // stat follows links, so a link is shown with its target's size, times and kind, but under its
    // own name.
    if (strPath.empty() || stat(strPath.c_str(), &st) != 0)
        return false;

    // A folder's path may end in separators; its name is the last part before them.
    std::string strItem = strPath;
    // Stops at one character, so that "/" stays itself.
    while (strItem.size() > 1 && strItem.back() == '/')
        strItem.pop_back();
    std::size_t nCut = strItem.rfind('/');
    std::string strName =
        nCut == std::string::npos || strItem == "/" ? strItem : strItem.substr(nCut + 1);
    // "/home/a/" gives the name "a" in "/home", and "/etc" gives "etc" in "/". The root and a name
    // without a separator have no folder to show.
    std::string strFolder = nCut == std::string::npos || strItem == "/" ? std::string()
                            : nCut == 0                                 ? std::string("/")
                                                                        : strItem.substr(0, nCut);

    auto* window = new QDialog(owner);
    // show() returns at once and no pointer is kept, so the dialog has to free itself, with its
    // labels and layouts, when it is closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(DisplayText(strName) + QStringLiteral(" のプロパティ"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("名前:"), ValueLabel(DisplayText(strName)));
    form->addRow(QStringLiteral("場所:"), ValueLabel(DisplayText(strFolder)));
    form->addRow(QStringLiteral("種類:"), ValueLabel(TypeText(strPath, strName, st)));
    form->addRow(
        QStringLiteral("サイズ:"),
        ValueLabel(QLocale(QLocale::Japanese).toString(static_cast<qlonglong>(st.st_size)) +
                   QStringLiteral(" バイト")));
    form->addRow(QStringLiteral("更新日時:"), ValueLabel(TimeText(st.st_mtim)));
    form->addRow(QStringLiteral("アクセス日時:"), ValueLabel(TimeText(st.st_atim)));
    form->addRow(QStringLiteral("状態変更日時:"), ValueLabel(TimeText(st.st_ctim)));
    form->addRow(QStringLiteral("アクセス権:"), ValueLabel(PermissionText(st.st_mode)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(form);
    layout->addWidget(buttons);
    window->show();
    return true;
}
