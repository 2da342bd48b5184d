// The management service on Linux: the local computer's root\cimv2 namespace, whose
// operating-system query answers one object for the local system; its ShutDown and Reboot
// methods ask logind on the system bus to power off or reboot, with interactive
// authorisation, so that polkit decides who may.
#pragma once

#include "ui/platform.h"

namespace utilities {

class LinuxManagement : public ui::Management {
public:
    std::unique_ptr<ui::ManagementNamespace> bind(const std::string& moniker) override;
};

}  // namespace utilities
