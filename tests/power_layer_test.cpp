// The Linux management layer against a fake logind on a private bus of the test's own:
// the system bus address points there before anything touches D-Bus, never at the real one.
#include <sys/prctl.h>
#include <sys/types.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <utility>

#include "tests/support/main_window_bench.h"
#include "tests/support/virtual_time.h"
#include "ui/runtime_error.h"
#include "utilities/platform/management_linux.h"
#include "utilities/power_requests.h"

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
    QString socket() const { return m_socket; }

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

    // The daemon stopped as a hung one is: its socket still takes connections.
    bool pause() { return m_daemon && ::kill(pid_t(m_daemon->processId()), SIGSTOP) == 0; }
    bool resume() { return m_daemon && ::kill(pid_t(m_daemon->processId()), SIGCONT) == 0; }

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
// Reboot with an empty reply, or with the error it is told to give, at once or after a
// delay (polkit asking for a password). It lives on a thread of its own, so that it
// answers whatever the program's thread is doing.
class FakeManager : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QMutexLocker lock(&m_mutex);
        m_arrivals.append({message.interface(), message.member(), message.signature(),
                           message.arguments(), message.isInteractiveAuthorizationAllowed()});
        const bool known = message.interface() == kManager &&
                           (message.member() == "PowerOff" || message.member() == "Reboot");
        QDBusMessage reply = message.createReply();
        if (!known) {
            reply = message.createErrorReply(QDBusError::UnknownMethod, "unknown");
        } else if (!m_errorName.isEmpty()) {
            reply = message.createErrorReply(m_errorName, kDenialMessage);
        }
        if (m_delayMs == 0) {
            connection.send(reply);
        } else {
            // Any thread may send; the timer runs on this object's thread.
            QMetaObject::invokeMethod(
                &m_timers,
                [delay = m_delayMs, connection, reply] {
                    QTimer::singleShot(delay, [connection, reply] { connection.send(reply); });
                },
                Qt::QueuedConnection);
        }
        return true;
    }

    void answerWith(const QString& errorName, int delayMs = 0) {
        QMutexLocker lock(&m_mutex);
        m_errorName = errorName;
        m_delayMs = delayMs;
    }
    void moveTimersTo(QThread* thread) { m_timers.moveToThread(thread); }
    QList<Arrival> takeArrivals() {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_arrivals, {});
    }

private:
    QMutex m_mutex;
    QString m_errorName;
    int m_delayMs = 0;
    QList<Arrival> m_arrivals;
    QObject m_timers;
};

// The fake logind's own connection to the private bus.
class FakeLogind {
public:
    FakeLogind() {
        m_manager.moveToThread(&m_thread);
        m_manager.moveTimersTo(&m_thread);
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

// The description of the failure the request meets, raised at once or handed over when
// logind answers; a null string when logind carried it out.
QString failureOf(const std::string& moniker, const std::string& query, const std::string& method) {
    testing::VirtualTime time;  // the bounds never pass here; it outlives the call
    std::optional<std::string> outcome;
    std::unique_ptr<ui::PendingCall> pending;
    try {
        utilities::LinuxManagement management(time);
        auto objects = management.bind(moniker)->execQuery(query);
        if (objects.size() != 1) {
            QTest::qFail("the query answers other than one object", __FILE__, __LINE__);
            return QStringLiteral("%1 objects").arg(objects.size());
        }
        pending = objects.front()->call(
            method, [&outcome](const std::string& failure) { outcome = failure; });
    } catch (const ui::RuntimeError& error) {
        if (error.code() != ui::RuntimeError::automation({}).code())
            return QStringLiteral("code %1").arg(error.code());
        return QString::fromStdString(error.description());
    }
    if (!pending && !outcome) return QStringLiteral("no call is pending: logind was not asked");
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 20000))
        return QStringLiteral("no outcome within 20 s of the request");
    return outcome->empty() ? QString() : QString::fromStdString(*outcome);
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
    void silentBusEndsWithinItsBound_data();
    void silentBusEndsWithinItsBound();
    void windowKeepsRunningWhileLogindDecides();
    void programEndsWhileLogindDecides();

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
    const QString polkit = QStringLiteral("org.freedesktop.PolicyKit1.Error.NotAuthorized");
    const QString unknown = QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown");
    const QString failed = QStringLiteral("org.freedesktop.login1.OperationInProgress");
    QTest::newRow("power off denied")
        << "ShutDown" << true << denied
        << "Система не разрешила выключить компьютер (" + denied + ")";
    QTest::newRow("reboot denied")
        << "Reboot" << true << denied
        << "Система не разрешила перезагрузить компьютер (" + denied + ")";
    QTest::newRow("authorization required")
        << "ShutDown" << true << interactive
        << "Система не разрешила выключить компьютер (" + interactive + ")";
    QTest::newRow("polkit refused")
        << "Reboot" << true << polkit
        << "Система не разрешила перезагрузить компьютер (" + polkit + ")";
    QTest::newRow("logind's own error")
        << "ShutDown" << true << failed << "Не удалось выключить компьютер (" + failed + ")";
    // The bus itself answers.
    QTest::newRow("no logind") << "Reboot" << false << QString()
                               << "Не удалось перезагрузить компьютер: служба logind недоступна (" +
                                      unknown + ")";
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

    QCOMPARE(failure, description);
    QCOMPARE(m_logind->manager().takeArrivals().size(), present ? 1 : 0);
}

void PowerLayerTest::unreachableBusIsRuntimeErrorAndRestartedBusIsSeen() {
    m_logind->detach();
    m_bus.stop();
    const QString failure = failureOf(kMoniker, kQuery, "ShutDown");
    QVERIFY2(failure.startsWith("Не удалось выключить компьютер: служба logind недоступна ("),
             qPrintable(failure));

    // The next request connects afresh and reaches the bus that came back.
    QVERIFY(startBusWithLogind());
    const QString again = failureOf(kMoniker, kQuery, "Reboot");
    QVERIFY2(again.isNull(), qPrintable(again));
    QCOMPARE(m_logind->manager().takeArrivals().size(), 1);
}

// A system bus that takes the connection and never says a word, or whose daemon is stopped:
// the click returns at once, the window's timers go on, and when the bus has not taken the
// request within its bound, the failure says how long the program waited. A logind that
// takes the request and never answers has a bound of its own.
void PowerLayerTest::silentBusEndsWithinItsBound_data() {
    QTest::addColumn<QString>("silence");
    QTest::addColumn<QString>("method");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QString>("failure");
    const qint64 reach = std::chrono::milliseconds(utilities::LinuxManagement::kReachBound).count();
    const qint64 answer =
        std::chrono::milliseconds(utilities::LinuxManagement::kAnswerBound).count();
    QTest::newRow("socket that never speaks")
        << "socket"
        << "OFF" << reach
        << "Система не ответила за 10 секунд: просьба выключить компьютер не отправлена";
    QTest::newRow("stopped bus daemon")
        << "daemon"
        << "OFF_on" << reach
        << "Система не ответила за 10 секунд: просьба перезагрузить компьютер не отправлена";
    QTest::newRow("logind that never answers")
        << "logind"
        << "OFF" << answer << "Система не ответила на просьбу выключить компьютер за 5 минут";
}

void PowerLayerTest::silentBusEndsWithinItsBound() {
    QFETCH(QString, silence);
    QFETCH(QString, method);
    QFETCH(qint64, bound);
    QFETCH(QString, failure);

    QLocalServer silent;
    std::vector<QLocalSocket*> peers;
    if (silence == "socket") {
        m_logind->detach();
        m_bus.stop();
        QFile::remove(m_bus.socket());
        QVERIFY2(silent.listen(m_bus.socket()), qPrintable(silent.errorString()));
        connect(&silent, &QLocalServer::newConnection, &silent,
                [&] { peers.push_back(silent.nextPendingConnection()); });
    } else if (silence == "daemon") {
        QVERIFY(m_bus.pause());
    } else {
        m_logind->manager().answerWith({}, 24 * 3600 * 1000);  // not within the test
    }

    testing::MainWindowBench bench;
    utilities::LinuxManagement layer(bench.services.time);
    bench.services.management.forwardTo = &layer;
    bench.boxes().answer(ui::Answer::Yes);
    bench.click(method.toStdString());
    QCOMPARE(bench.boxes().shown.size(), std::size_t(2));  // the question and the notice
    // The program reaches the bus, or logind, and the bus keeps silent. (A stopped daemon's
    // socket takes the connection in the kernel, unseen.)
    qsizetype arrived = 0;
    if (silence == "socket")
        QTRY_VERIFY_WITH_TIMEOUT(!peers.empty(), 10000);
    else if (silence == "logind")
        QTRY_VERIFY_WITH_TIMEOUT((arrived += m_logind->manager().takeArrivals().size()) > 0, 10000);
    // The bus greeted the program before it handed the request on: the greeting is read.
    QCoreApplication::processEvents();
    const QString clockBefore = QString::fromStdString(bench.text("Label6"));
    bench.advance(bound - 1);
    QCoreApplication::processEvents();
    QCOMPARE(bench.boxes().shown.size(), std::size_t(2));
    QVERIFY(QString::fromStdString(bench.text("Label6")) != clockBefore);  // the clock went on
    bench.advance(1);
    QTRY_COMPARE_WITH_TIMEOUT(bench.boxes().shown.size(), std::size_t(3), 10000);
    const testing::ShownBox& box = bench.boxes().shown.back();
    QCOMPARE(QString::fromStdString(box.text), failure);
    QCOMPARE(box.icon, ui::Icon::Error);
    QCOMPARE(bench.services.programEnd.calls, 0);

    if (silence == "socket") {
        silent.close();
        QVERIFY(startBusWithLogind());
    } else if (silence == "daemon") {
        QVERIFY(m_bus.resume());
    }
}

// The real main window, asking the real layer: while logind takes its time (polkit asking
// for a password), the clock goes on and a run animates; the refusal comes in a box when
// logind answers, and a second "Да" meanwhile asks logind nothing.
void PowerLayerTest::windowKeepsRunningWhileLogindDecides() {
    constexpr int kDelayMs = 1500;
    const QString denied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    testing::MainWindowBench bench;
    utilities::LinuxManagement layer(bench.services.time);
    bench.services.management.forwardTo = &layer;
    // The flicker draws vary, the settle poll's never settle: the run goes on all along.
    bench.services.random.useSeed(7, bench.services.clock);
    bench.services.random.pushFor("Form1.CC", std::vector<float>(20000, 0.0f));
    bench.choose("List2", " 5");
    bench.click("Command1");

    m_logind->manager().answerWith(denied, kDelayMs);
    bench.boxes().answer(ui::Answer::Yes);  // to both questions; the notices need no answer
    bench.boxes().answer(ui::Answer::Yes);
    QElapsedTimer clock;
    clock.start();
    bench.click("OFF");
    QVERIFY2(clock.elapsed() < kDelayMs / 2, "the click waited for logind");
    QCOMPARE(bench.boxes().shown.size(), std::size_t(2));
    bench.click("OFF");  // asked again while the first request waits
    QCOMPARE(bench.boxes().shown.size(), std::size_t(4));
    QCOMPARE(bench.boxes().shown[3].text, utilities::kStillWaiting);

    QSet<QString> times;
    QSet<QString> cells;
    // Virtual time goes on beside the real wait for the answer, a little faster.
    while (bench.boxes().shown.size() == 4 && clock.elapsed() < 20000) {
        QTest::qWait(20);
        bench.advance(100);
        times.insert(QString::fromStdString(bench.text("Label6")));
        cells.insert(QString::fromStdString(bench.text("CH1")));
    }
    QVERIFY2(clock.elapsed() >= kDelayMs - 100, "the box came before logind answered");
    QCOMPARE(bench.boxes().shown.size(), std::size_t(5));
    const testing::ShownBox& box = bench.boxes().shown.back();
    QCOMPARE(box.text, "Система не разрешила выключить компьютер (" + denied.toStdString() + ")");
    QCOMPARE(box.title, std::string("Программа"));
    QCOMPARE(box.icon, ui::Icon::Error);
    QVERIFY2(times.size() > 3, "the clock stood still");
    QVERIFY2(cells.size() > 3, "the run stood still");
    QCOMPARE(m_logind->manager().takeArrivals().size(), 1);
    QCOMPARE(bench.services.programEnd.calls, 0);
}

// Closing the program while logind decides drops the request quietly: no box, no crash,
// nothing left behind on the bus.
void PowerLayerTest::programEndsWhileLogindDecides() {
    m_logind->manager().answerWith({}, 300);
    {
        testing::MainWindowBench bench;
        utilities::LinuxManagement layer(bench.services.time);
        bench.services.management.forwardTo = &layer;
        bench.boxes().answer(ui::Answer::Yes);
        bench.click("OFF_on");
        qsizetype arrived = 0;
        QVERIFY2(
            QTest::qWaitFor(
                [&] { return (arrived += m_logind->manager().takeArrivals().size()) > 0; }, 10000),
            "the request did not reach logind within 10 s");
        QCOMPARE(arrived, 1);
    }
    QTest::qWait(600);  // the answer comes to nobody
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
    QApplication app(argc, argv);
    PowerLayerTest test(folder.path());
    return QTest::qExec(&test, argc, argv);
}

#include "power_layer_test.moc"
