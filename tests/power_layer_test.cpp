// The Linux management layer against a fake logind on a private bus of the test's own:
// the system bus address points there before anything touches D-Bus, never at the real one.
#include <sys/prctl.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <memory>
#include <utility>

#include "ui/runtime_error.h"
#include "utilities/linux_management.h"

namespace {

const std::string kMoniker =
    "winmgmts:{impersonationLevel=impersonate, (Shutdown)}!\\\\.\\root\\cimv2";
const std::string kQuery = "Select * from Win32_OperatingSystem";
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kDenialMessage = QStringLiteral("Операция не разрешена для этого пользователя");

// A bus daemon of the test's own on a socket in the temporary folder.
class PrivateBus {
public:
    explicit PrivateBus(const QString& folder)
        : m_socket(folder + "/system_bus"), m_config(folder + "/bus.conf") {}

    QString address() const { return "unix:path=" + m_socket; }

    // Waits until the daemon prints its address, i.e. it listens.
    bool start() {
        if (!writeConfig()) return false;
        QFile::remove(m_socket);  // a killed daemon leaves its socket behind
        m_daemon = std::make_unique<QProcess>();
        // The daemon goes with the test even when the test dies.
        m_daemon->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_daemon->start(
            QStandardPaths::findExecutable("dbus-daemon"),
            {"--nofork", "--nopidfile", "--print-address", "--config-file=" + m_config});
        if (!m_daemon->waitForStarted(10000)) return false;
        while (!m_daemon->canReadLine()) {
            if (!m_daemon->waitForReadyRead(10000)) {
                // Its complaints only matter when it does not come up.
                qWarning("dbus-daemon: %s", m_daemon->readAllStandardError().constData());
                return false;
            }
        }
        return m_daemon->readLine().trimmed().startsWith("unix:path=" + m_socket.toUtf8());
    }

    void stop() {
        if (!m_daemon) return;
        m_daemon->kill();
        m_daemon->waitForFinished(10000);
        m_daemon.reset();
    }

private:
    bool writeConfig() const {
        QFile file(m_config);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        // No service folders: nothing is ever activated, a missing name stays missing.
        file.write(
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig>\n"
                "  <type>session</type>\n"
                "  <listen>unix:path=%1</listen>\n"
                "  <auth>EXTERNAL</auth>\n"
                "  <policy context=\"default\">\n"
                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                "    <allow eavesdrop=\"true\"/>\n"
                "    <allow own=\"*\"/>\n"
                "  </policy>\n"
                "</busconfig>\n")
                .arg(m_socket)
                .toUtf8());
        return file.error() == QFileDevice::NoError;
    }

    QString m_socket;
    QString m_config;
    std::unique_ptr<QProcess> m_daemon;
};

struct Arrival {
    QString interface;
    QString member;
    QString signature;
    QVariantList arguments;
    bool interactiveFlag;
};

// logind's manager object, recording every call that arrives; it answers PowerOff and
// Reboot with an empty reply, or with the error it is told to give. It lives on a thread
// of its own, since the layer's blocking call holds the main thread until the reply.
class FakeManager : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QMutexLocker lock(&m_mutex);
        m_arrivals.append({message.interface(), message.member(), message.signature(),
                           message.arguments(), message.isInteractiveAuthorizationAllowed()});
        const bool known = message.interface() == kManager &&
                           (message.member() == "PowerOff" || message.member() == "Reboot");
        if (!known) {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, "unknown"));
        } else if (!m_errorName.isEmpty()) {
            connection.send(message.createErrorReply(m_errorName, kDenialMessage));
        } else {
            connection.send(message.createReply());
        }
        return true;
    }

    void answerWith(const QString& errorName) {
        QMutexLocker lock(&m_mutex);
        m_errorName = errorName;
    }
    QList<Arrival> takeArrivals() {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_arrivals, {});
    }

private:
    QMutex m_mutex;
    QString m_errorName;
    QList<Arrival> m_arrivals;
};

// The fake logind's own connection to the private bus.
class FakeLogind {
public:
    FakeLogind() {
        m_manager.moveToThread(&m_thread);
        m_thread.start();
    }
    ~FakeLogind() {
        detach();
        m_thread.quit();
        m_thread.wait();
    }

    FakeManager& manager() { return m_manager; }

    bool attach(const QString& address) {
        QDBusConnection bus = QDBusConnection::connectToBus(address, kConnection);
        return bus.isConnected() && bus.registerVirtualObject("/org/freedesktop/login1", &m_manager,
                                                              QDBusConnection::SingleNode);
    }
    void detach() { QDBusConnection::disconnectFromBus(kConnection); }

    // Blocking: once these return, the bus routes the name accordingly.
    bool claimName() { return QDBusConnection(kConnection).registerService(kLogind); }
    bool releaseName() { return QDBusConnection(kConnection).unregisterService(kLogind); }
    // The connections on the bus, the fake's own included.
    int peersOnBus() {
        const QStringList names =
            QDBusConnection(kConnection).interface()->registeredServiceNames().value();
        return static_cast<int>(std::count_if(
            names.begin(), names.end(), [](const QString& name) { return name.startsWith(':'); }));
    }

private:
    static inline const QString kConnection = QStringLiteral("fake-logind");
    QThread m_thread;
    FakeManager m_manager;
};

// The description of the runtime error the request raises; a null string when it raises none.
QString failureOf(const std::string& moniker, const std::string& query, const std::string& method) {
    try {
        utilities::LinuxManagement management;
        auto objects = management.bind(moniker)->execQuery(query);
        if (objects.size() != 1) {
            QTest::qFail("the query answers other than one object", __FILE__, __LINE__);
            return QStringLiteral("%1 objects").arg(objects.size());
        }
        objects.front()->call(method);
    } catch (const ui::RuntimeError& error) {
        if (error.code() != 440) return QStringLiteral("code %1").arg(error.code());
        return QString::fromStdString(error.description());
    }
    return {};
}

}  // namespace

class PowerLayerTest : public QObject {
    Q_OBJECT
public:
    explicit PowerLayerTest(const QString& folder) : m_bus(folder) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void requestsArriveAtLogind_data();
    void requestsArriveAtLogind();
    void refusedRequestsNeverReachLogind_data();
    void refusedRequestsNeverReachLogind();
    void logindErrorsBecomeRuntimeErrors_data();
    void logindErrorsBecomeRuntimeErrors();
    void unreachableBusIsRuntimeErrorAndRestartedBusIsSeen();

private:
    bool startBusWithLogind();

    PrivateBus m_bus;
    std::unique_ptr<FakeLogind> m_logind;
    bool m_leakSeen = false;
};

bool PowerLayerTest::startBusWithLogind() {
    return m_bus.start() && m_logind->attach(m_bus.address()) && m_logind->claimName();
}

void PowerLayerTest::initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable("dbus-daemon").isEmpty(),
             "dbus-daemon (package dbus-daemon) is needed");
    QCOMPARE(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"), m_bus.address());
    m_logind = std::make_unique<FakeLogind>();
    QVERIFY(startBusWithLogind());
}

void PowerLayerTest::init() {
    m_logind->manager().answerWith({});
    m_logind->manager().takeArrivals();
}

// Every request closes its connection, refused or not: none is left behind on the bus.
// Checked until the first leak, which would otherwise cost the wait after every case.
void PowerLayerTest::cleanup() {
    if (m_leakSeen) return;
    m_leakSeen = true;
    QTRY_COMPARE_WITH_TIMEOUT(m_logind->peersOnBus(), 1, 10000);
    m_leakSeen = false;
}

void PowerLayerTest::cleanupTestCase() {
    m_logind.reset();
    m_bus.stop();
}

void PowerLayerTest::requestsArriveAtLogind_data() {
    QTest::addColumn<QString>("moniker");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("member");

    const QString moniker = QString::fromStdString(kMoniker);
    const QString query = QString::fromStdString(kQuery);
    QTest::newRow("shut down") << moniker << query << "ShutDown"
                               << "PowerOff";
    QTest::newRow("reboot") << moniker << query << "Reboot"
                            << "Reboot";
    QTest::newRow("method in other case") << moniker << query << "shutdown"
                                          << "PowerOff";
    QTest::newRow("moniker without security") << R"(winmgmts:\\.\root\cimv2)" << query << "REBOOT"
                                              << "Reboot";
    QTest::newRow("moniker in other case")
        << R"(WinMgmts:{impersonationLevel=Impersonate}!\\.\ROOT\CIMV2)" << query << "ShutDown"
        << "PowerOff";
    QTest::newRow("query in other case") << moniker << "SELECT * FROM win32_operatingsystem"
                                         << "Reboot"
                                         << "Reboot";
}

void PowerLayerTest::requestsArriveAtLogind() {
    QFETCH(QString, moniker);
    QFETCH(QString, query);
    QFETCH(QString, method);
    QFETCH(QString, member);

    const QString failure =
        failureOf(moniker.toStdString(), query.toStdString(), method.toStdString());
    QVERIFY2(failure.isNull(), qPrintable(failure));

    const QList<Arrival> arrivals = m_logind->manager().takeArrivals();
    QCOMPARE(arrivals.size(), 1);
    QCOMPARE(arrivals[0].interface, kManager);
    QCOMPARE(arrivals[0].member, member);
    QCOMPARE(arrivals[0].signature, QStringLiteral("b"));
    QCOMPARE(arrivals[0].arguments, QVariantList{true});  // interactive
    QVERIFY(arrivals[0].interactiveFlag);
}

void PowerLayerTest::refusedRequestsNeverReachLogind_data() {
    QTest::addColumn<QString>("moniker");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("method");

    const QString moniker = QString::fromStdString(kMoniker);
    const QString query = QString::fromStdString(kQuery);
    QTest::newRow("another computer")
        << R"(winmgmts:{impersonationLevel=impersonate, (Shutdown)}!\\server\root\cimv2)" << query
        << "ShutDown";
    QTest::newRow("another namespace")
        << R"(winmgmts:{impersonationLevel=impersonate}!\\.\root\default)" << query << "ShutDown";
    QTest::newRow("another scheme") << R"(ldap:\\.\root\cimv2)" << query << "ShutDown";
    QTest::newRow("security without separator")
        << R"(winmgmts:{impersonationLevel=impersonate}\\.\root\cimv2)" << query << "ShutDown";
    QTest::newRow("unclosed security")
        << R"(winmgmts:{impersonationLevel=impersonate!\\.\root\cimv2)" << query << "ShutDown";
    QTest::newRow("empty moniker") << "" << query << "ShutDown";
    QTest::newRow("another class") << moniker << "Select * from Win32_Process"
                                   << "ShutDown";
    QTest::newRow("blanks changed") << moniker << "Select *  from Win32_OperatingSystem"
                                    << "ShutDown";
    QTest::newRow("query with condition")
        << moniker << "Select * from Win32_OperatingSystem where Primary=true"
        << "Reboot";
    QTest::newRow("another method") << moniker << query << "Win32Shutdown";
    QTest::newRow("logind's own name") << moniker << query << "PowerOff";
    QTest::newRow("method with blank") << moniker << query << "Reboot ";
    QTest::newRow("no method") << moniker << query << "";
}

void PowerLayerTest::refusedRequestsNeverReachLogind() {
    QFETCH(QString, moniker);
    QFETCH(QString, query);
    QFETCH(QString, method);

    const QString failure =
        failureOf(moniker.toStdString(), query.toStdString(), method.toStdString());
    QVERIFY2(!failure.isNull(), "accepted");
    QVERIFY2(!failure.startsWith("code "), qPrintable(failure));
    QVERIFY(m_logind->manager().takeArrivals().isEmpty());
}

void PowerLayerTest::logindErrorsBecomeRuntimeErrors_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("errorName");
    QTest::addColumn<QString>("description");

    const QString denied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    const QString interactive =
        QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired");
    const QString unknown = QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown");
    QTest::newRow("power off denied")
        << "ShutDown" << true << denied
        << "Не удалось выключить компьютер: " + denied + ": " + kDenialMessage;
    QTest::newRow("reboot denied")
        << "Reboot" << true << denied
        << "Не удалось перезагрузить компьютер: " + denied + ": " + kDenialMessage;
    QTest::newRow("authorization required")
        << "ShutDown" << true << interactive
        << "Не удалось выключить компьютер: " + interactive + ": " + kDenialMessage;
    // The bus itself answers, with a message of its own.
    QTest::newRow("no logind") << "Reboot" << false << QString()
                               << "Не удалось перезагрузить компьютер: " + unknown + ": ";
}

void PowerLayerTest::logindErrorsBecomeRuntimeErrors() {
    QFETCH(QString, method);
    QFETCH(bool, present);
    QFETCH(QString, errorName);
    QFETCH(QString, description);

    m_logind->manager().answerWith(errorName);
    if (!present) QVERIFY(m_logind->releaseName());
    const QString failure = failureOf(kMoniker, kQuery, method.toStdString());
    if (!present) QVERIFY(m_logind->claimName());

    QVERIFY2(failure.startsWith(description), qPrintable(failure));
    QCOMPARE(m_logind->manager().takeArrivals().size(), present ? 1 : 0);
}

void PowerLayerTest::unreachableBusIsRuntimeErrorAndRestartedBusIsSeen() {
    m_logind->detach();
    m_bus.stop();
    const QString failure = failureOf(kMoniker, kQuery, "ShutDown");
    QVERIFY2(failure.startsWith("Не удалось выключить компьютер: "), qPrintable(failure));
    QVERIFY2(failure.contains("org.freedesktop.DBus.Error."), qPrintable(failure));

    // The next request connects afresh and reaches the bus that came back.
    QVERIFY(startBusWithLogind());
    const QString again = failureOf(kMoniker, kQuery, "Reboot");
    QVERIFY2(again.isNull(), qPrintable(again));
    QCOMPARE(m_logind->manager().takeArrivals().size(), 1);
}

int main(int argc, char** argv) {
    // libdbus reads the bus addresses once, at the first connection to any standard bus:
    // both are set before anything can connect. The session bus has no listener, so a
    // request sent there by mistake fails instead of reaching a real session.
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    const QString system = "unix:path=" + folder.filePath("system_bus");
    const QString session = "unix:path=" + folder.filePath("no_session_bus");
    if (!qputenv("DBUS_SYSTEM_BUS_ADDRESS", system.toUtf8()) ||
        !qputenv("DBUS_SESSION_BUS_ADDRESS", session.toUtf8())) {
        return 1;
    }
    QCoreApplication app(argc, argv);
    PowerLayerTest test(folder.path());
    return QTest::qExec(&test, argc, argv);
}

#include "power_layer_test.moc"
