// Shutting the computer down or restarting it from the main window's menu: a question, a
// notice, then the request to the management service of the local computer.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ui/form.h"
#include "ui/services.h"

namespace utilities {

// The local computer's management namespace, with the shutdown privilege asked for.
inline const std::string kManagementMoniker =
    "winmgmts:{impersonationLevel=impersonate, (Shutdown)}!\\\\.\\root\\cimv2";
inline const std::string kOperatingSystemQuery = "Select * from Win32_OperatingSystem";
// A "Да" while the system has not answered the last request yet.
inline const std::string kStillWaiting =
    "Система ещё не ответила на прошлую просьбу. Новая просьба не отправлена.";

class PowerRequests {
public:
    // The window whose menu asks: the system's late answer is an event of that window.
    explicit PowerRequests(ui::Form& window) : m_window(window), m_services(window.services()) {}

    // The menu items "Выключить компьютер" and "Перезагрузить компьютер". The program goes
    // on running while the system decides; a failure of the service, at once or when the
    // system answers, is shown in a box and the program goes on.
    void OFF_Click();
    void OFF_on_Click();

private:
    void shutdownComputer();
    void rebootComputer();
    void askAndRequest(const std::string& question, const std::string& notice,
                       void (PowerRequests::*request)());
    // Calls the method on every operating-system object, in the collection's order; the
    // calls the system answers later are kept until their outcome comes.
    void callOnOperatingSystems(const std::string& method);
    void showFailure(const std::string& description);

    ui::Form& m_window;
    ui::Services& m_services;
    std::map<int, std::unique_ptr<ui::PendingCall>> m_pending;
    int m_lastCall = 0;
    bool m_answerRunning = false;
};

}  // namespace utilities
