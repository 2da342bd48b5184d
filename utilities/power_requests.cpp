// Shutdown and restart of the computer.
#include "power_requests.h"

#include "ui/runtime_error.h"

namespace utilities {

void PowerRequests::OFF_Click() {
    askAndRequest("Вы действительно желаете выключить компьютер?",
                  "Да жалко что-ли!Сейчас выключим!", &PowerRequests::shutdownComputer);
}

void PowerRequests::OFF_on_Click() {
    askAndRequest("Вы действительно желаете перезагрузить компьютер?",
                  "Да жалко что-ли!Сейчас перегрузимся!", &PowerRequests::rebootComputer);
}

void PowerRequests::askAndRequest(const std::string& question, const std::string& notice,
                                  void (PowerRequests::*request)()) {
    if (m_services.message(question, "Программа", ui::Buttons::YesNo) != ui::Answer::Yes) return;
    // The system is still deciding on the last request (polkit may be asking for a
    // password): a second one would only ask again, and its notice would promise what no
    // request was sent for.
    if (!m_pending.empty()) {
        m_services.message(kStillWaiting, "Программа", ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    m_services.message(notice, "Программа");
    try {
        (this->*request)();
    } catch (const ui::RuntimeError& error) {
        // Refused (say, by the system's policy): the user learns why and keeps the
        // results on screen, rather than losing them with the program.
        showFailure(error.description());
    }
}

void PowerRequests::shutdownComputer() {
    callOnOperatingSystems("ShutDown");
}

void PowerRequests::rebootComputer() {
    callOnOperatingSystems("Reboot");
}

void PowerRequests::callOnOperatingSystems(const std::string& method) {
    auto service = m_services.management().bind(kManagementMoniker);
    for (auto& system : service->execQuery(kOperatingSystemQuery)) {
        const int id = ++m_lastCall;
        auto pending = system->call(method, [this, id](const std::string& failure) {
            // Dropped only once the outcome is out: the layer is still running it.
            const auto call = m_pending.extract(id);
            if (failure.empty()) return;
            // A late answer arrives as an event of its own; one that came at once is
            // shown by the click that asked.
            if (call.empty()) {
                showFailure(failure);
            } else {
                m_window.handle(m_answerRunning, [&] { showFailure(failure); });
            }
        });
        if (pending) m_pending.emplace(id, std::move(pending));
    }
}

void PowerRequests::showFailure(const std::string& description) {
    m_services.message(description, "Программа", ui::Buttons::Ok, ui::Icon::Error);
}

}  // namespace utilities
