// Starts the program with its main window; closing that window ends it.
#include <memory>

#include "app/main_window.h"
#include "ui/application.h"
#include "ui/form_instance.h"
#ifdef _WIN32
#include <windows.h>

#include "utilities/platform/management_windows.h"
#include "utilities/platform/media_control_windows.h"
#else
#include "utilities/platform/management_linux.h"
#include "utilities/platform/media_control_linux.h"
#endif

namespace {

ui::PlatformLayers platformLayers([[maybe_unused]] ui::TimerEngine& timers) {
#ifdef _WIN32
    return {std::make_unique<utilities::WindowsMediaControl>(),
            std::make_unique<utilities::WindowsManagement>()};
#else
    return {std::make_unique<utilities::LinuxMediaControl>(),
            std::make_unique<utilities::LinuxManagement>(timers)};
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Held until the program ends: the installer and the uninstaller see that it runs and
    // ask for it to be closed before they touch its files. In the global namespace, so that
    // they see it whichever user's session runs it.
    CreateMutexW(nullptr, FALSE, L"Global\\randgen-running");
#endif
    ui::Application application(argc, argv, platformLayers);
    ui::FormInstance<app::MainWindow> mainWindow(
        [&] { return std::make_unique<app::MainWindow>(application.services()); });
    mainWindow.show();
    return application.exec();
}
