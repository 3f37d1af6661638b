// Preloaded into velbrina by the window tests: what the windows show, written
// to the file VELBRINA_TEST_TEXTS several times a second, so that a test
// outside the process can read the status line and the drawn path. One line
// per label or edit field of each visible window, "label<TAB>text" or
// "edit<TAB>text", in the order the windows make them, then one line per line
// of each label that a file's preview shows, "preview<TAB>text"; the file is
// replaced in one rename, so a reader never sees half of it.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

namespace {

QByteArray ShownTexts() {
    QByteArray texts;
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        if (!pWindow->isVisible())
            continue;
        for (QWidget* pChild : pWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (auto* pLabel = qobject_cast<QLabel*>(pChild))
                texts += "label\t" + pLabel->text().toUtf8() + "\n";
            else if (auto* pEdit = qobject_cast<QLineEdit*>(pChild))
                texts += "edit\t" + pEdit->text().toUtf8() + "\n";
        }
        if (auto* pPreview = pWindow->findChild<QWidget*>(QStringLiteral("FilePreview"))) {
            for (QLabel* pLabel : pPreview->findChildren<QLabel*>()) {
                if (!pLabel->isVisible())
                    continue;
                for (const QString& line :
                     pLabel->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    texts += "preview\t" + line.toUtf8() + "\n";
            }
        }
    }
    return texts;
}

void StartWritingTexts() {
    const QString path = QString::fromLocal8Bit(qgetenv("VELBRINA_TEST_TEXTS"));
    if (path.isEmpty())
        return;
    auto* pTimer = new QTimer(QCoreApplication::instance());
    QObject::connect(pTimer, &QTimer::timeout, pTimer, [path] {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(ShownTexts());
            file.commit();
        }
    });
    pTimer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWritingTexts)
