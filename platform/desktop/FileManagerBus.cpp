#include "platform/desktop/FileManagerBus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>

namespace {

// The call is asynchronous, so the wait never holds the window up. Long enough
// for a file manager that the bus has to start first (a second window would
// open otherwise), short enough that the fallback still follows the click.
constexpr int kAnswerTimeoutMs = 5000;

// Errors that say nobody took the request, rather than that the file manager
// refused it: another method of the same file manager would fare no better.
bool IsUnreachable(QDBusError::ErrorType error) {
    return error == QDBusError::ServiceUnknown || error == QDBusError::NoReply ||
           error == QDBusError::Timeout || error == QDBusError::TimedOut ||
           error == QDBusError::Disconnected || error == QDBusError::NoServer;
}

} // namespace

void AskFileManager(const QString& strMethod, const std::string& strUri,
                    const std::string& strStartupId,
                    std::function<void(FileManagerFailure)> onFailure) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        onFailure(FileManagerFailure::Unreachable);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), strMethod);
    // A file URI is plain ASCII: every other byte of the path is percent-encoded.
    call << QStringList{QString::fromLatin1(strUri.data(), static_cast<qsizetype>(strUri.size()))}
         << QString::fromStdString(strStartupId);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [onFailure = std::move(onFailure)](QDBusPendingCallWatcher* pWatcher) {
                         if (pWatcher->isError())
                             onFailure(IsUnreachable(pWatcher->error().type())
                                           ? FileManagerFailure::Unreachable
                                           : FileManagerFailure::Refused);
                         pWatcher->deleteLater();
                     });
}
