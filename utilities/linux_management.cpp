// The management service on Linux: the local root\cimv2 namespace and its operating-system
// object, whose ShutDown and Reboot become logind's PowerOff and Reboot on the system bus.
#include "linux_management.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <thread>

#include "ui/runtime_error.h"

namespace utilities {

namespace {

constexpr auto kLogindService = "org.freedesktop.login1";
constexpr auto kLogindPath = "/org/freedesktop/login1";
constexpr auto kLogindManager = "org.freedesktop.login1.Manager";

// polkit may ask for a password; the user gets minutes to answer, but a logind that never
// replies does not hold the next request back for ever.
constexpr int kReplyTimeoutMs = 5 * 60 * 1000;

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// "winmgmts:", an optional "{security}!", then the local computer's root\cimv2.
bool isLocalCimv2(const std::string& moniker) {
    const std::string text = lowered(moniker);
    const std::string scheme = "winmgmts:";
    if (!startsWith(text, scheme)) return false;
    std::string rest = text.substr(scheme.size());
    if (startsWith(rest, "{")) {
        const auto close = rest.find('}');
        if (close == std::string::npos || rest.compare(close + 1, 1, "!") != 0) return false;
        rest = rest.substr(close + 2);
    }
    return rest == "\\\\.\\root\\cimv2";
}

// What the user reads when logind refuses or fails: a sentence of ours, D-Bus's own
// error name after it.
struct Wording {
    const char* refused;  // "Система не разрешила выключить компьютер"
    const char* unanswered;   // logind did not answer in time
    const char* unreachable;  // no system bus or no logind on it
    const char* failed;       // anything else
};

const Wording kPowerOff{"Система не разрешила выключить компьютер",
                        "Система не ответила на просьбу выключить компьютер",
                        "Не удалось выключить компьютер: служба logind недоступна",
                        "Не удалось выключить компьютер"};
const Wording kReboot{"Система не разрешила перезагрузить компьютер",
                      "Система не ответила на просьбу перезагрузить компьютер",
                      "Не удалось перезагрузить компьютер: служба logind недоступна",
                      "Не удалось перезагрузить компьютер"};

std::string describe(const Wording& wording, const QDBusError& error) {
    const char* sentence = wording.failed;
    switch (error.type()) {
        case QDBusError::AccessDenied:
            sentence = wording.refused;
            break;
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
            sentence = wording.unanswered;
            break;
        case QDBusError::ServiceUnknown:
        case QDBusError::NoServer:
        case QDBusError::Disconnected:
        case QDBusError::NoNetwork:
            sentence = wording.unreachable;
            break;
        default:
            // polkit's own refusals, and an authorisation that could not be asked for.
            if (error.name() ==
                    QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired") ||
                error.name().startsWith(QLatin1String("org.freedesktop.PolicyKit1.Error.")))
                sentence = wording.refused;
            break;
    }
    const QString name = error.name().isEmpty() ? QStringLiteral("?") : error.name();
    return std::string(sentence) + " (" + name.toStdString() + ")";
}

// A request logind has not answered yet. The program goes on running meanwhile: polkit
// may be asking the user for a password.
//
// Each request has a connection of its own, so that a system bus started or restarted after
// an earlier request is reached rather than a dead shared connection. Opening it waits for
// the bus's greeting, for as long as the bus's own timeout on a bus that hangs: it is opened
// off the window's thread, and the request is sent from the window's thread once it is open.
class LogindCall : public ui::PendingCall {
public:
    LogindCall(const char* method, const Wording& wording, ui::CallDone done)
        : m_name(QStringLiteral("randgen-logind-%1").arg(s_next.fetch_add(1))),
          m_method(QString::fromLatin1(method)),
          m_wording(wording),
          m_done(std::move(done)),
          m_context(new QObject),
          m_opening(std::make_shared<Opening>()) {
        m_opening->context = m_context;
        std::thread([opening = m_opening, name = m_name, this] {
            QDBusConnection::connectToBus(QDBusConnection::SystemBus, name);
            const std::lock_guard lock(opening->mutex);
            opening->connected = true;
            // Dropped meanwhile (the program ended): nobody sends the request.
            if (!opening->context) {
                QDBusConnection::disconnectFromBus(name);
                return;
            }
            QMetaObject::invokeMethod(
                opening->context, [this] { opened(); }, Qt::QueuedConnection);
        }).detach();
    }

    ~LogindCall() override {
        bool connected = false;
        {
            // Whichever of the two comes second closes the connection.
            const std::lock_guard lock(m_opening->mutex);
            m_opening->context = nullptr;
            connected = m_opening->connected;
        }
        // Dropped from inside its own outcome (the usual case): the object that delivered
        // it is still at work, and goes once the event loop is back.
        for (QObject* object : {static_cast<QObject*>(m_watcher), m_context}) {
            if (!object) continue;
            object->disconnect();
            if (m_reporting)
                object->deleteLater();
            else
                delete object;
        }
        if (connected) QDBusConnection::disconnectFromBus(m_name);
    }

    LogindCall(const LogindCall&) = delete;
    LogindCall& operator=(const LogindCall&) = delete;

private:
    // Shared with the thread that opens the connection, which may outlive this call.
    struct Opening {
        std::mutex mutex;
        QObject* context = nullptr;  // receives the open connection on the window's thread
        bool connected = false;      // connectToBus has returned
    };

    void opened() {
        QDBusConnection connection(m_name);
        if (!connection.isConnected()) {
            report(describe(m_wording, connection.lastError()));
            return;
        }
        QDBusMessage request = QDBusMessage::createMethodCall(
            QString::fromLatin1(kLogindService), QString::fromLatin1(kLogindPath),
            QString::fromLatin1(kLogindManager), m_method);
        // Interactive, both as logind's argument and as the message's flag: polkit decides,
        // and may ask for a password.
        request << QVariant(true);
        request.setInteractiveAuthorizationAllowed(true);
        m_watcher = new QDBusPendingCallWatcher(connection.asyncCall(request, kReplyTimeoutMs));
        QObject::connect(m_watcher, &QDBusPendingCallWatcher::finished, m_watcher, [this] {
            report(m_watcher->isError() ? describe(m_wording, m_watcher->error()) : std::string());
        });
    }

    void report(const std::string& failure) {
        m_reporting = true;
        // The callee may drop this call: what it runs must not live inside it.
        const ui::CallDone done = std::move(m_done);
        done(failure);
    }

    static inline std::atomic<int> s_next = 0;
    QString m_name;
    QString m_method;
    const Wording& m_wording;
    ui::CallDone m_done;
    QObject* m_context;
    QDBusPendingCallWatcher* m_watcher = nullptr;
    std::shared_ptr<Opening> m_opening;
    bool m_reporting = false;
};

// Asks logind for the action, interactively, and returns at once; the outcome goes to
// done when logind answers, or when the system bus cannot be reached.
std::unique_ptr<ui::PendingCall> callLogind(const char* method, const Wording& wording,
                                            ui::CallDone done) {
    return std::make_unique<LogindCall>(method, wording, std::move(done));
}

class OperatingSystem : public ui::ManagementObject {
public:
    std::unique_ptr<ui::PendingCall> call(const std::string& method, ui::CallDone done) override {
        const std::string name = lowered(method);
        if (name == "shutdown") return callLogind("PowerOff", kPowerOff, std::move(done));
        if (name == "reboot") return callLogind("Reboot", kReboot, std::move(done));
        throw ui::RuntimeError::automation("Объект Win32_OperatingSystem не поддерживает метод «" +
                                           method + "»");
    }
};

class Cimv2Namespace : public ui::ManagementNamespace {
public:
    std::vector<std::unique_ptr<ui::ManagementObject>> execQuery(
        const std::string& query) override {
        if (lowered(query) != "select * from win32_operatingsystem") {
            throw ui::RuntimeError::automation("Служба управления не выполняет запрос «" + query +
                                               "»: доступен только запрос к Win32_OperatingSystem");
        }
        std::vector<std::unique_ptr<ui::ManagementObject>> objects;
        objects.push_back(std::make_unique<OperatingSystem>());
        return objects;
    }
};

}  // namespace

std::unique_ptr<ui::ManagementNamespace> LinuxManagement::bind(const std::string& moniker) {
    if (!isLocalCimv2(moniker)) {
        throw ui::RuntimeError::automation(
            "Служба управления недоступна по моникеру «" + moniker +
            "»: доступно только пространство root\\cimv2 этого компьютера");
    }
    return std::make_unique<Cimv2Namespace>();
}

}  // namespace utilities
