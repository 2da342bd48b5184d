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
    m_services.message(notice, "Программа");
    try {
        (this->*request)();
    } catch (const ui::RuntimeError& error) {
        // Refused (say, by the system's policy): the user learns why and keeps the
        // results on screen, rather than losing them with the program.
        m_services.message(error.description(), "Программа", ui::Buttons::Ok, ui::Icon::Error);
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
    for (auto& system : service->execQuery(kOperatingSystemQuery)) system->call(method);
}

}  // namespace utilities
