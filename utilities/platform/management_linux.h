// The management service on Linux: the local computer's root\cimv2 namespace, whose
// operating-system query answers one object for the local system; its ShutDown and Reboot
// methods ask logind on the system bus to power off or reboot, with interactive
// authorisation, so that polkit decides who may.
#pragma once

#include <chrono>

#include "ui/platform_layers.h"
#include "ui/services.h"

namespace utilities {

class LinuxManagement : public ui::Management {
public:
    // How long the system bus has to take a request (to greet the program and accept the
    // message), and logind to answer it once taken: polkit may be asking for a password.
    static constexpr std::chrono::seconds kReachBound{10};
    static constexpr std::chrono::minutes kAnswerBound{5};

    // The bounds run on these timers.
    explicit LinuxManagement(ui::TimerEngine& timers) : m_timers(timers) {}

    std::unique_ptr<ui::ManagementNamespace> bind(const std::string& moniker) override;

private:
    ui::TimerEngine& m_timers;
};

}  // namespace utilities
