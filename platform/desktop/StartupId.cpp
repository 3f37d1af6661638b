#include "platform/desktop/StartupId.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QSysInfo>
#include <cstdint>
#include <unistd.h>

namespace {

// 0 until the user has pressed or released a key or a button. On X11 an input
// event's timestamp is the X server's time of that input. The filter sees the
// events of the user-interface thread only, the one that reads it.
std::uint64_t g_nLastInputTime = 0;
unsigned g_nRequests = 0;

class CInputTimeFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        switch (pEvent->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
            // Events that a program sends itself carry no time of the user's.
            if (pEvent->spontaneous())
                g_nLastInputTime = static_cast<QInputEvent*>(pEvent)->timestamp();
            break;
        default:
            break;
        }
        return QObject::eventFilter(pObject, pEvent);
    }
};

// Watches from the application's start, so that the click that asks for the
// first request is seen too.
void WatchInputTimes() {
    QCoreApplication* pApp = QCoreApplication::instance();
    pApp->installEventFilter(new CInputTimeFilter(pApp));
}
Q_COREAPP_STARTUP_FUNCTION(WatchInputTimes)

// The host name as an id may hold it: the protocol's parsers look for the
// first "_TIME", so no '_' (nor any byte outside these) may come before it.
std::string IdPart(const QString& strText) {
    std::string strPart;
    for (QChar ch : strText)
        strPart +=
            ch.isLetterOrNumber() && ch.unicode() < 0x80 ? static_cast<char>(ch.unicode()) : '-';
    return strPart;
}

} // namespace

std::string NewStartupId() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return {};
    std::string strId = "velbrina-" + std::to_string(getpid()) + "-" +
                        IdPart(QSysInfo::machineHostName()) + "-" + std::to_string(++g_nRequests);
    if (const std::uint64_t nTime = g_nLastInputTime)
        strId += "_TIME" + std::to_string(nTime);
    return strId;
}

EnvironmentChanges StartupEnvironment(const std::string& strStartupId) {
    return {{"DESKTOP_STARTUP_ID", strStartupId}, {"XDG_ACTIVATION_TOKEN", ""}};
}
