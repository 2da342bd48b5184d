// The management service on Linux: the local root\cimv2 namespace and its operating-system
// object, whose ShutDown and Reboot become logind's PowerOff and Reboot on the system bus.
#include "management_linux.h"

#include <poll.h>
#include <systemd/sd-bus.h>

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "ui/runtime_error.h"

namespace utilities {

namespace {

constexpr auto kLogindService = "org.freedesktop.login1";
constexpr auto kLogindPath = "/org/freedesktop/login1";
constexpr auto kLogindManager = "org.freedesktop.login1.Manager";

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
    const char* unreached;    // the system bus did not take the request in time
    const char* unanswered;   // logind did not answer it in time
    const char* unreachable;  // no system bus or no logind on it
    const char* failed;       // anything else
};

const Wording kPowerOff{"Система не разрешила выключить компьютер",
                        "Система не ответила за %s: просьба выключить компьютер не отправлена",
                        "Система не ответила на просьбу выключить компьютер за %s",
                        "Не удалось выключить компьютер: служба logind недоступна",
                        "Не удалось выключить компьютер"};
const Wording kReboot{"Система не разрешила перезагрузить компьютер",
                      "Система не ответила за %s: просьба перезагрузить компьютер не отправлена",
                      "Система не ответила на просьбу перезагрузить компьютер за %s",
                      "Не удалось перезагрузить компьютер: служба logind недоступна",
                      "Не удалось перезагрузить компьютер"};

bool named(const char* name, const char* wanted) {
    return name && std::string(name) == wanted;
}

// The sentence for an error logind, polkit or the bus answered with, or for a connection
// that failed (an errno, named the way D-Bus names it).
std::string describe(const Wording& wording, const sd_bus_error& error) {
    const char* sentence = wording.failed;
    const std::string name = error.name ? error.name : "?";
    if (named(error.name, SD_BUS_ERROR_ACCESS_DENIED) ||
        named(error.name, SD_BUS_ERROR_INTERACTIVE_AUTHORIZATION_REQUIRED) ||
        startsWith(name, "org.freedesktop.PolicyKit1.Error."))
        sentence = wording.refused;
    else if (named(error.name, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
             named(error.name, SD_BUS_ERROR_NO_SERVER) ||
             named(error.name, SD_BUS_ERROR_DISCONNECTED) ||
             named(error.name, SD_BUS_ERROR_NO_NETWORK) ||
             named(error.name, SD_BUS_ERROR_FILE_NOT_FOUND) || startsWith(name, "System.Error."))
        sentence = wording.unreachable;
    return std::string(sentence) + " (" + name + ")";
}

std::string connectionFailure(const Wording& wording, int error) {
    sd_bus_error named = SD_BUS_ERROR_NULL;
    sd_bus_error_set_errno(&named, error);
    std::string sentence = describe(wording, named);
    sd_bus_error_free(&named);
    return sentence;
}

// "10 секунд", "5 минут", "1 минуту": a bound as the sentence "за ..." takes it.
std::string forHowLong(std::chrono::seconds bound) {
    const bool minutes = bound.count() % 60 == 0;
    const long long n = minutes ? bound.count() / 60 : bound.count();
    const int form = n % 10 == 1 && n % 100 != 11                                   ? 0
                     : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14) ? 1
                                                                                    : 2;
    static const char* const kMinutes[] = {"минуту", "минуты", "минут"};
    static const char* const kSeconds[] = {"секунду", "секунды", "секунд"};
    return std::to_string(n) + " " + (minutes ? kMinutes : kSeconds)[form];
}

std::string unanswered(const char* sentence, std::chrono::seconds bound) {
    std::string text = sentence;
    return text.replace(text.find("%s"), 2, forHowLong(bound));
}

template <class Rep, class Period>
int milliseconds(std::chrono::duration<Rep, Period> bound) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(bound).count());
}

// One request to logind, on a system bus connection of its own, opened afresh each time so
// that a bus started or restarted since the last request is reached. Everything is done from
// the event loop without waiting: the connection's socket is watched, its greeting and the
// answer are read as they come. The bus has a bounded time to take the request, logind
// another to answer it; then the request ends as failed. Dropping the call closes the
// connection at once, whatever the bus is doing.
class LogindCall : public ui::PendingCall {
public:
    LogindCall(sd_bus* bus, ui::TimerEngine& timers, const Wording& wording, ui::CallDone done)
        : m_bus(bus),
          m_wording(wording),
          m_done(std::move(done)),
          m_context(new QObject),
          m_deadline(timers.create("logind", [this] { timedOut(); })) {
        const int fd = sd_bus_get_fd(m_bus);
        m_read = new QSocketNotifier(fd, QSocketNotifier::Read);
        m_write = new QSocketNotifier(fd, QSocketNotifier::Write);
        for (QSocketNotifier* notifier : {m_read, m_write})
            QObject::connect(notifier, &QSocketNotifier::activated, m_context, [this] { step(); });
        const int reach = milliseconds(LinuxManagement::kReachBound);
        m_deadline->start(reach, reach);
        // Its first steps once the click that asked has returned.
        QMetaObject::invokeMethod(
            m_context, [this] { step(); }, Qt::QueuedConnection);
    }

    ~LogindCall() override {
        m_deadline->stop();
        // Dropped from inside its own outcome (the usual case): the objects that delivered
        // it may still be at work, and go once the event loop is back.
        for (QObject* object :
             {static_cast<QObject*>(m_read), static_cast<QObject*>(m_write), m_context}) {
            object->disconnect();
            if (m_reporting)
                object->deleteLater();
            else
                delete object;
        }
        sd_bus_slot_unref(m_slot);
        // Closed, not flushed: nothing waits on the bus.
        sd_bus_close(m_bus);
        sd_bus_unref(m_bus);
    }

    LogindCall(const LogindCall&) = delete;
    LogindCall& operator=(const LogindCall&) = delete;

    // Queues the request; the bus sends it once it has greeted the connection.
    int send(const char* method) {
        sd_bus_message* request = nullptr;
        int r = sd_bus_message_new_method_call(m_bus, &request, kLogindService, kLogindPath,
                                               kLogindManager, method);
        // Interactive, both as logind's argument and as the message's flag: polkit decides,
        // and may ask for a password.
        if (r >= 0) r = sd_bus_message_append(request, "b", 1);
        if (r >= 0) r = sd_bus_message_set_allow_interactive_authorization(request, 1);
        // The bus's own limit is left beyond the program's, which is the one that counts.
        const auto limit =
            std::chrono::microseconds(LinuxManagement::kAnswerBound) + std::chrono::minutes(1);
        if (r >= 0)
            r = sd_bus_call_async(m_bus, &m_slot, request, &LogindCall::answered, this,
                                  static_cast<uint64_t>(limit.count()));
        sd_bus_message_unref(request);
        return r;
    }

private:
    static int answered(sd_bus_message* reply, void* self, sd_bus_error*) {
        auto* call = static_cast<LogindCall*>(self);
        const sd_bus_error* error = sd_bus_message_get_error(reply);
        call->m_outcome = error ? describe(call->m_wording, *error) : std::string();
        return 1;
    }

    // Reads and writes what the socket allows, then hands over the outcome if one came;
    // true then, and the call may be gone.
    bool step() {
        int r = 0;
        while (!m_outcome && (r = sd_bus_process(m_bus, nullptr)) > 0) {
        }
        if (!m_outcome && r < 0) m_outcome = connectionFailure(m_wording, -r);
        if (m_outcome) {
            report(*m_outcome);
            return true;
        }
        // Greeted: the request is on its way, and logind's answer has its own bound.
        if (!m_taken && sd_bus_is_ready(m_bus) > 0) {
            m_taken = true;
            const int answer = milliseconds(LinuxManagement::kAnswerBound);
            m_deadline->start(answer, answer);
        }
        m_write->setEnabled((sd_bus_get_events(m_bus) & POLLOUT) != 0);
        return false;
    }

    void timedOut() {
        // What came meanwhile counts first: an answer, or the bus's greeting, which hands
        // the request to logind's own bound.
        const bool taken = m_taken;
        if (step() || m_taken != taken) return;
        m_deadline->stop();
        report(m_taken ? unanswered(m_wording.unanswered, LinuxManagement::kAnswerBound)
                       : unanswered(m_wording.unreached, LinuxManagement::kReachBound));
    }

    void report(const std::string& failure) {
        m_read->setEnabled(false);
        m_write->setEnabled(false);
        m_reporting = true;
        // The callee may drop this call: what it runs must not live inside it.
        const ui::CallDone done = std::move(m_done);
        done(failure);
    }

    sd_bus* m_bus;
    const Wording& m_wording;
    ui::CallDone m_done;
    QObject* m_context;
    QSocketNotifier* m_read = nullptr;
    QSocketNotifier* m_write = nullptr;
    std::unique_ptr<ui::TimerBackend> m_deadline;
    sd_bus_slot* m_slot = nullptr;
    std::optional<std::string> m_outcome;
    bool m_taken = false;  // the bus has greeted the connection and taken the request
    bool m_reporting = false;
};

// Asks logind for the action, interactively, and returns at once; the outcome goes to
// done when logind answers, when the system bus cannot be reached, or at a bound.
std::unique_ptr<ui::PendingCall> callLogind(ui::TimerEngine& timers, const char* method,
                                            const Wording& wording, ui::CallDone done) {
    // DBUS_SYSTEM_BUS_ADDRESS, or the system's own bus; the socket is connected without
    // waiting, and the greeting read later.
    sd_bus* bus = nullptr;
    int r = sd_bus_open_system(&bus);
    if (r < 0) {
        done(connectionFailure(wording, -r));
        return nullptr;
    }
    auto call = std::make_unique<LogindCall>(bus, timers, wording, std::move(done));
    r = call->send(method);
    if (r < 0) throw ui::RuntimeError::automation(connectionFailure(wording, -r));
    return call;
}

class OperatingSystem : public ui::ManagementObject {
public:
    explicit OperatingSystem(ui::TimerEngine& timers) : m_timers(timers) {}

    std::unique_ptr<ui::PendingCall> call(const std::string& method, ui::CallDone done) override {
        const std::string name = lowered(method);
        if (name == "shutdown") return callLogind(m_timers, "PowerOff", kPowerOff, std::move(done));
        if (name == "reboot") return callLogind(m_timers, "Reboot", kReboot, std::move(done));
        throw ui::RuntimeError::automation("Объект Win32_OperatingSystem не поддерживает метод «" +
                                           method + "»");
    }

private:
    ui::TimerEngine& m_timers;
};

class Cimv2Namespace : public ui::ManagementNamespace {
public:
    explicit Cimv2Namespace(ui::TimerEngine& timers) : m_timers(timers) {}

    std::vector<std::unique_ptr<ui::ManagementObject>> execQuery(
        const std::string& query) override {
        if (lowered(query) != "select * from win32_operatingsystem") {
            throw ui::RuntimeError::automation("Служба управления не выполняет запрос «" + query +
                                               "»: доступен только запрос к Win32_OperatingSystem");
        }
        std::vector<std::unique_ptr<ui::ManagementObject>> objects;
        objects.push_back(std::make_unique<OperatingSystem>(m_timers));
        return objects;
    }

private:
    ui::TimerEngine& m_timers;
};

}  // namespace

std::unique_ptr<ui::ManagementNamespace> LinuxManagement::bind(const std::string& moniker) {
    if (!isLocalCimv2(moniker)) {
        throw ui::RuntimeError::automation(
            "Служба управления недоступна по моникеру «" + moniker +
            "»: доступно только пространство root\\cimv2 этого компьютера");
    }
    return std::make_unique<Cimv2Namespace>(m_timers);
}

}  // namespace utilities
