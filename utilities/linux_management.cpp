// The management service on Linux: the local root\cimv2 namespace and its operating-system
// object, whose ShutDown and Reboot become logind's PowerOff and Reboot on the system bus.
#include "linux_management.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cctype>

#include "ui/runtime_error.h"

namespace utilities {

namespace {

constexpr auto kLogindService = "org.freedesktop.login1";
constexpr auto kLogindPath = "/org/freedesktop/login1";
constexpr auto kLogindManager = "org.freedesktop.login1.Manager";

// polkit may ask for a password; the user gets minutes to answer, but the program never
// waits forever on a logind that does not reply.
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

std::string describe(const QString& name, const QString& message) {
    return name.toStdString() + ": " + message.toStdString();
}

// A connection of its own for each request, so that a system bus started or restarted
// after an earlier request is reached rather than a dead shared connection.
class PrivateSystemBus {
public:
    PrivateSystemBus()
        : m_name(QStringLiteral("randgen-logind-%1").arg(s_next.fetch_add(1))),
          m_connection(QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_name)) {}
    ~PrivateSystemBus() { QDBusConnection::disconnectFromBus(m_name); }
    PrivateSystemBus(const PrivateSystemBus&) = delete;
    PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

    QDBusConnection& connection() { return m_connection; }

private:
    static inline std::atomic<int> s_next = 0;
    QString m_name;
    QDBusConnection m_connection;
};

// Asks logind for the action, interactively; a refusal or failure raises what `failure`
// starts with, followed by the D-Bus error.
void callLogind(const char* method, const std::string& failure) {
    PrivateSystemBus bus;
    if (!bus.connection().isConnected()) {
        const QDBusError error = bus.connection().lastError();
        throw ui::RuntimeError::automation(failure + ": системная шина D-Bus недоступна: " +
                                           describe(error.name(), error.message()));
    }
    QDBusMessage request = QDBusMessage::createMethodCall(
        QString::fromLatin1(kLogindService), QString::fromLatin1(kLogindPath),
        QString::fromLatin1(kLogindManager), QString::fromLatin1(method));
    // Interactive, both as logind's argument and as the message's flag: polkit decides,
    // and may ask for a password.
    request << QVariant(true);
    request.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = bus.connection().call(request, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw ui::RuntimeError::automation(failure + ": " +
                                           describe(reply.errorName(), reply.errorMessage()));
    }
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw ui::RuntimeError::automation(failure + ": служба logind не ответила");
    }
}

class OperatingSystem : public ui::ManagementObject {
public:
    void call(const std::string& method) override {
        const std::string name = lowered(method);
        if (name == "shutdown") {
            callLogind("PowerOff", "Не удалось выключить компьютер");
        } else if (name == "reboot") {
            callLogind("Reboot", "Не удалось перезагрузить компьютер");
        } else {
            throw ui::RuntimeError::automation(
                "Объект Win32_OperatingSystem не поддерживает метод «" + method + "»");
        }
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
