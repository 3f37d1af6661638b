#include "platform/desktop/FileManagerBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>

namespace {

// The call is asynchronous, so the wait never holds the window up. Long enough
// for a file manager that the bus has to start first (a second window would
// open otherwise), short enough that the fallback still follows the click.
constexpr int kAnswerTimeoutMs = 5000;

} // namespace

void AskFileManager(const QString& strMethod, const std::string& strUri,
                    std::function<void()> onFailure) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        onFailure();
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), strMethod);
    // A file URI is plain ASCII: every other byte of the path is percent-encoded.
    call << QStringList{QString::fromLatin1(strUri.data(), static_cast<qsizetype>(strUri.size()))}
         << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [onFailure = std::move(onFailure)](QDBusPendingCallWatcher* pWatcher) {
                         if (pWatcher->isError())
                             onFailure();
                         pWatcher->deleteLater();
                     });
}
