/*
 * Answers desktop searches over D-Bus from a process with an event loop and no window.
 * ServeDesktopSearch registers one object for each host protocol, then claims the bus name and
 * runs until the idle timer fires. A call enters through handleMessage, which restarts that timer
 * and hands the message to the Answer of the object's protocol; there it is matched by method name
 * and signature and translated to a CSearchAnswers call. Both objects share the same answers and
 * the same timer. The ids that a search returns come back later from the host to name the result
 * to start.
 */
#include "platform/desktop/SearchProviderBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <unistd.h>

namespace {

constexpr char ICON_NAME[] = "org.velbrina.Velbrina";
// handleMessage compares incoming calls with these names; the introspection texts spell them out
// again, so a change must be made in both places.
constexpr char GNOME_INTERFACE[] = "org.gnome.Shell.SearchProvider2";
constexpr char KRUNNER_INTERFACE[] = "org.kde.krunner1";

// KRunner's match: id, text, icon, kind of match, relevance, properties.
struct RunnerMatch {
    QString strId;
    QString strText;
    QString strIcon;
    int nType = 0;
    double dRelevance = 0;
    QVariantMap properties;
};
// An action KRunner offers beside a match: id, text, icon. This runner has none.
struct RunnerAction {
    QString strId;
    QString strText;
    QString strIcon;
};

} // namespace

// The macro specializes a Qt template and so must stand at global scope, which is why the unnamed
// namespace is closed before it and opened again after.
Q_DECLARE_METATYPE(RunnerMatch)
Q_DECLARE_METATYPE(RunnerAction)

namespace {

// The order and types of the fields written here form the wire signature (sssida{sv}), which must
// stay the one that CKRunner's introspection declares for Match.
QDBusArgument& operator<<(QDBusArgument& argument, const RunnerMatch& match) {
    argument.beginStructure();
    argument << match.strId << match.strText << match.strIcon << match.nType << match.dRelevance
             << match.properties;
    argument.endStructure();
    return argument;
}
// This process only sends matches, but registering the type with QtDBus takes both operators. The
// fields are read in the order they are written.
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerMatch& match) {
    argument.beginStructure();
    argument >> match.strId >> match.strText >> match.strIcon >> match.nType >> match.dRelevance >>
        match.properties;
    argument.endStructure();
    return argument;
}
// Wire signature (sss). The list sent is always empty, yet its element type must still be known
// for the reply to carry the signature a(sss).
QDBusArgument& operator<<(QDBusArgument& argument, const RunnerAction& action) {
    argument.beginStructure();
    argument << action.strId << action.strText << action.strIcon;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerAction& action) {
    argument.beginStructure();
    argument >> action.strId >> action.strText >> action.strIcon;
    argument.endStructure();
    return argument;
}

// KRunner's kinds of match (Plasma::QueryMatch): a whole name, or its start.
constexpr int EXACT_MATCH = 100;
constexpr int POSSIBLE_MATCH = 30;

QString Text(const std::string& strUtf8) {
    return QString::fromUtf8(strUtf8);
}

// Gives the words in UTF-8, as toStdString encodes them, in the order received.
std::vector<std::string> Words(const QStringList& words) {
    std::vector<std::string> result;
    for (const QString& strWord : words)
        result.push_back(strWord.toStdString());
    return result;
}

// A startup id for X11, as the startup-notification protocol forms one, from
// the time of the user's click or key that the host passes: the window manager
// then gives the new window the focus. Without a time, none: a time of 0 would
// tell it never to.
EnvironmentChanges StartupFromTime(uint nTimestamp) {
    // The process id and this counter keep ids apart. The first request of process 42 with time
    // 5000 gives "velbrina-search-42-1_TIME5000"; with time 0 the id stays empty and the counter
    // does not move.
    static unsigned nRequests = 0;
    std::string strId;
    if (nTimestamp != 0)
        strId = "velbrina-search-" + std::to_string(getpid()) + "-" + std::to_string(++nRequests) +
                "_TIME" + std::to_string(nTimestamp);
    return {{"DESKTOP_STARTUP_ID", strId}, {"XDG_ACTIVATION_TOKEN", ""}};
}

// A token that KRunner got for us from the compositor (Wayland) or formed
// (X11): each platform's program reads the one variable it knows.
EnvironmentChanges StartupFromToken(const std::string& strToken) {
    return {{"DESKTOP_STARTUP_ID", strToken}, {"XDG_ACTIVATION_TOKEN", strToken}};
}

// One object on the bus, one interface: the calls are answered as they come,
// and each resets the clock that ends the process.
class CSearchObject : public QDBusVirtualObject {
  public:
    // Both references are kept, so the answers and the timer must outlive the object.
    CSearchObject(CSearchAnswers& answers, QTimer& idle) : m_answers(answers), m_idle(idle) {}

    // True means that a reply was sent. The interface is checked before Answer is called, so
    // Answer looks only at the method and its arguments.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Starting a running timer begins its interval again. This comes before any check, so
        // introspection and unknown methods also keep the process alive.
        m_idle.start();
        QDBusMessage reply;
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable") &&
            message.member() == QLatin1String("Introspect")) {
            // introspect gives the interface element alone; the document around it is added here,
            // once for both protocols.
            reply = message.createReply(
                QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object "
                               "Introspection 1.0//EN\" "
                               "\"http://www.freedesktop.org/standards/dbus/1.0/"
                               "introspect.dtd\"><node>") +
                introspect(message.path()) + QStringLiteral("</node>"));
        } else if (message.interface() != QLatin1String(Interface()) || !Answer(message, reply)) {
            // Qt answers that the method is unknown.
            return false;
        }
        connection.send(reply);
        return true;
    }

  protected:
    virtual const char* Interface() const = 0;
    // The reply to a method of the interface with the right arguments; false
    // for any other.
    virtual bool Answer(const QDBusMessage& message, QDBusMessage& reply) = 0;

    // Shared by both objects, which run on the same thread, so calls into it never overlap.
    CSearchAnswers& m_answers;

  private:
    QTimer& m_idle;
};

// Keeps nothing between calls: GNOME Shell receives bare ids from a search, then sends them back
// to get their names or to activate one, and each id is looked up anew through m_answers.
class CGnomeProvider : public CSearchObject {
  public:
    using CSearchObject::CSearchObject;

    // The argument types listed here must agree with the signatures that Answer tests, or hosts
    // that read this text would send calls that are turned down.
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.gnome.Shell.SearchProvider2\">"
            "<method name=\"GetInitialResultSet\"><arg type=\"as\" name=\"terms\" "
            "direction=\"in\"/><arg type=\"as\" name=\"results\" direction=\"out\"/></method>"
            "<method name=\"GetSubsearchResultSet\"><arg type=\"as\" name=\"previous_results\" "
            "direction=\"in\"/><arg type=\"as\" name=\"terms\" direction=\"in\"/><arg "
            "type=\"as\" name=\"results\" direction=\"out\"/></method>"
            "<method name=\"GetResultMetas\"><arg type=\"as\" name=\"identifiers\" "
            "direction=\"in\"/><arg type=\"aa{sv}\" name=\"metas\" direction=\"out\"/></method>"
            "<method name=\"ActivateResult\"><arg type=\"s\" name=\"identifier\" "
            "direction=\"in\"/><arg type=\"as\" name=\"terms\" direction=\"in\"/><arg "
            "type=\"u\" name=\"timestamp\" direction=\"in\"/></method>"
            "<method name=\"LaunchSearch\"><arg type=\"as\" name=\"terms\" direction=\"in\"/>"
            "<arg type=\"u\" name=\"timestamp\" direction=\"in\"/></method>"
            "</interface>");
    }

  protected:
    const char* Interface() const override { return GNOME_INTERFACE; }

    // Each branch tests the signature along with the name, so the arguments it indexes are present
    // and of the expected type. Methods that return nothing still get an empty reply, which tells
    // the host that the call was carried out.
    bool Answer(const QDBusMessage& message, QDBusMessage& reply) override {
        const QString strMember = message.member();
        const QString strSignature = message.signature();
        const QVariantList args = message.arguments();
        if ((strMember == QLatin1String("GetInitialResultSet") &&
             strSignature == QLatin1String("as")) ||
            (strMember == QLatin1String("GetSubsearchResultSet") &&
             strSignature == QLatin1String("asas"))) {
            // A narrower search is answered afresh: that costs no more than
            // filtering the previous results, and sees a folder made since.
            QStringList ids;
            // The search terms are the last argument of both methods: the only list in "as", the
            // second one in "asas", after the previous results.
            for (const SearchResult& result : m_answers.Find(Words(args.back().toStringList())))
                ids << QString::fromLatin1(result.strId.c_str());
            reply = message.createReply(ids);
            return true;
        }
        if (strMember == QLatin1String("GetResultMetas") && strSignature == QLatin1String("as")) {
            QList<QVariantMap> metas;
            // An id that no longer names a result is left out, so the reply can hold fewer entries
            // than were asked for.
            for (const QString& strId : args.front().toStringList()) {
                SearchResult result;
                if (!m_answers.Result(strId.toStdString(), result))
                    continue;
                metas.append({{QStringLiteral("id"), strId},
                              {QStringLiteral("name"), Text(result.strName)},
                              {QStringLiteral("description"), Text(result.strDescription)},
                              {QStringLiteral("gicon"), QString::fromLatin1(ICON_NAME)}});
            }
            // The list must be wrapped as a QVariant of its own type, which ServeDesktopSearch
            // registered, to go out as aa{sv}.
            reply = message.createReply(QVariant::fromValue(metas));
            return true;
        }
        if (strMember == QLatin1String("ActivateResult") && strSignature == QLatin1String("sasu")) {
            // Of the three arguments the middle one, the terms, is not used: the id alone names
            // the result, and the time becomes the startup id.
            m_answers.Activate(args.at(0).toString().toStdString(),
                               StartupFromTime(args.at(2).toUInt()));
            reply = message.createReply();
            return true;
        }
        if (strMember == QLatin1String("LaunchSearch") && strSignature == QLatin1String("asu")) {
            m_answers.OpenWindow(Words(args.at(0).toStringList()),
                                 StartupFromTime(args.at(1).toUInt()));
            reply = message.createReply();
            return true;
        }
        // Passed up through handleMessage, this leads to the error reply for an unknown method.
        return false;
    }
};

// Unlike the GNOME side this object has state between calls: the activation token arrives in a
// call of its own and waits in m_strToken for the Run that uses it.
class CKRunner : public CSearchObject {
  public:
    using CSearchObject::CSearchObject;

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.krunner1\">"
            "<method name=\"Actions\"><arg type=\"a(sss)\" name=\"matches\" "
            "direction=\"out\"/></method>"
            "<method name=\"Match\"><arg type=\"s\" name=\"query\" direction=\"in\"/>"
            "<arg type=\"a(sssida{sv})\" name=\"matches\" direction=\"out\"/></method>"
            "<method name=\"Run\"><arg type=\"s\" name=\"matchId\" direction=\"in\"/>"
            "<arg type=\"s\" name=\"actionId\" direction=\"in\"/></method>"
            "<method name=\"Teardown\"/>"
            "<method name=\"SetActivationToken\"><arg type=\"s\" name=\"token\" "
            "direction=\"in\"/></method>"
            "</interface>");
    }

  protected:
    const char* Interface() const override { return KRUNNER_INTERFACE; }

    // A method is accepted only with its exact signature, which is empty for one without
    // arguments. Any other call returns false and leaves the stored token as it was.
    bool Answer(const QDBusMessage& message, QDBusMessage& reply) override {
        const QString strMember = message.member();
        const QString strSignature = message.signature();
        const QVariantList args = message.arguments();
        if (strMember == QLatin1String("Actions") && strSignature.isEmpty()) {
            // Even an empty list needs its element type, so that the reply has the declared
            // signature.
            reply = message.createReply(QVariant::fromValue(QList<RunnerAction>()));
            return true;
        }
        if (strMember == QLatin1String("Match") && strSignature == QLatin1String("s")) {
            QList<RunnerMatch> matches;
            // KRunner sends the query as one string, so it is split into words here, where GNOME
            // sends them already apart.
            const std::vector<SearchResult> results =
                m_answers.Find(SplitWords(args.front().toString()));
            // The position matters, since relevance is worked out from it: the first result gets
            // 1.0, the second 0.9, the third 0.8.
            for (std::size_t i = 0; i < results.size(); ++i) {
                RunnerMatch match;
                match.strId = QString::fromLatin1(results[i].strId.c_str());
                match.strText = Text(results[i].strName);
                match.strIcon = QString::fromLatin1(ICON_NAME);
                match.nType = results[i].bExact ? EXACT_MATCH : POSSIBLE_MATCH;
                // In the order given, the first best.
                match.dRelevance = 1.0 - 0.1 * static_cast<double>(i);
                match.properties = {{QStringLiteral("subtext"), Text(results[i].strDescription)}};
                matches.append(match);
            }
            reply = message.createReply(QVariant::fromValue(matches));
            return true;
        }
        if (strMember == QLatin1String("Run") && strSignature == QLatin1String("ss")) {
            // A token is for the one launch that follows it.
            m_answers.Activate(args.at(0).toString().toStdString(), StartupFromToken(m_strToken));
            // Cleared after Activate has used it, so a second Run without a new token starts its
            // program with an empty one.
            m_strToken.clear();
            reply = message.createReply();
            return true;
        }
        if (strMember == QLatin1String("SetActivationToken") &&
            strSignature == QLatin1String("s")) {
            // A newer token replaces one that was not used.
            m_strToken = args.front().toString().toStdString();
            reply = message.createReply();
            return true;
        }
        // The end of a search session drops a token that no Run has used, so it cannot reach a
        // launch from a later session.
        if (strMember == QLatin1String("Teardown") && strSignature.isEmpty()) {
            m_strToken.clear();
            reply = message.createReply();
            return true;
        }
        return false;
    }

  private:
    // simplified trims the ends and turns each run of white space into one space: "  foo   bar "
    // gives "foo" and "bar", and a blank query gives no words.
    static std::vector<std::string> SplitWords(const QString& strQuery) {
        return Words(strQuery.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }

    // Empty when the host has sent no token since the last Run or Teardown.
    std::string m_strToken;
};

} // namespace

int ServeDesktopSearch(CSearchAnswers& answers, int nIdleMs) {
    // QCoreApplication keeps references to argc and argv, so they must last as long as it does;
    // the name is a writable array because argv holds char pointers.
    static char szName[] = "velbrina";
    char* argv[] = {szName, nullptr};
    int argc = 1;
    QCoreApplication application(argc, argv);
    // QtDBus can only send types it has been told of, so the elements and their lists are
    // registered before any call can come in.
    qDBusRegisterMetaType<RunnerMatch>();
    qDBusRegisterMetaType<QList<RunnerMatch>>();
    qDBusRegisterMetaType<RunnerAction>();
    qDBusRegisterMetaType<QList<RunnerAction>>();
    qDBusRegisterMetaType<QList<QVariantMap>>();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return 0;
    QTimer idle;
    // Single shot: the timer fires only after nIdleMs without a restart, and its quit makes exec
    // below return.
    idle.setSingleShot(true);
    idle.setInterval(nIdleMs);
    QObject::connect(&idle, &QTimer::timeout, &application, &QCoreApplication::quit);
    // Declared after the application and the timer, so that they are destroyed before either of
    // them.
    CGnomeProvider gnome(answers, idle);
    CKRunner runner(answers, idle);
    // The objects first, so that no call finds the name without them.
    if (!bus.registerVirtualObject(QString::fromLatin1(GNOME_SEARCH_PATH), &gnome) ||
        !bus.registerVirtualObject(QString::fromLatin1(KRUNNER_PATH), &runner))
        return 0;
    // Without queueing, a name that is already taken fails at once instead of leaving this process
    // in line for it; without replacement, no later copy can take it over while this one serves.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> taken =
        bus.interface()->registerService(QString::fromLatin1(SEARCH_BUS_NAME),
                                         QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!taken.isValid() || taken.value() != QDBusConnectionInterface::ServiceRegistered)
        return 0;
    // Started before the first call, so that a process nobody calls ends as well.
    idle.start();
    QCoreApplication::exec();
    return 0;
}
