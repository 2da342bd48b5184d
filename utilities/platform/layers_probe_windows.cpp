// A console check of the Windows platform layers: sends the CD window's media commands and
// queries the management service the way the program does, printing what comes back.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ui/runtime_error.h"
#include "utilities/platform/management_windows.h"
#include "utilities/platform/media_control_windows.h"

namespace {

constexpr const char* kMoniker =
    "winmgmts:{impersonationLevel=impersonate, (Shutdown)}!\\\\.\\root\\cimv2";
constexpr const char* kQuery = "Select * from Win32_OperatingSystem";

int usage() {
    std::fputs(
        "Использование:\n"
        "  layers_probe media                     команды дверцы привода f:\n"
        "  layers_probe management-dry [МОНИКЕР]  запрос без вызова методов\n"
        "  layers_probe call МЕТОД --really       вызвать МЕТОД (ShutDown, Reboot)\n",
        stderr);
    return 2;
}

int media() {
    const char* const commands[] = {"Open f:/: Alias vvf:/ Type CDAudio", "Set vvf:/ Door Open",
                                    "Set vvf:/ Door Closed"};
    utilities::WindowsMediaControl control;
    for (const char* command : commands)
        std::printf("media\t%s\t%d\n", command, control.send(command));
    return 0;
}

int managementDry(const std::string& moniker) {
    utilities::WindowsManagement management;
    const auto objects = management.bind(moniker)->execQuery(kQuery);
    std::printf("objects\t%zu\n", objects.size());
    for (const auto& object : objects) {
        // Only this layer's objects come back, and they all read properties.
        auto& windowsObject = dynamic_cast<utilities::WindowsManagementObject&>(*object);
        std::printf("Caption\t%s\n", windowsObject.property("Caption").c_str());
    }
    return 0;
}

int call(const std::string& method) {
    utilities::WindowsManagement management;
    for (const auto& object : management.bind(kMoniker)->execQuery(kQuery)) {
        object->call(method, [](const std::string&) {});
        std::printf("called\t%s\n", method.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The descriptions are UTF-8; a console shows them as such only in that code page.
    SetConsoleOutputCP(CP_UTF8);
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "media" && argc == 2) return media();
        // Another moniker, to see how a failure is reported.
        if (mode == "management-dry" && argc <= 3)
            return managementDry(argc == 3 ? argv[2] : kMoniker);
        // Powering the machine off must never follow from a mistyped command line.
        if (mode == "call" && argc == 4 && std::strcmp(argv[3], "--really") == 0)
            return call(argv[2]);
        return usage();
    } catch (const ui::RuntimeError& error) {
        std::fprintf(stderr, "Ошибка %d: %s\n", error.code(), error.description().c_str());
        return 1;
    }
}
