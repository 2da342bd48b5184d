// Starts the program with its main window; closing that window ends it.
#include <memory>

#include "app/main_window.h"
#include "ui/application.h"
#include "ui/form_instance.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv);
    ui::FormInstance<app::MainWindow> mainWindow(
        [&] { return std::make_unique<app::MainWindow>(application.services()); });
    mainWindow.show();
    return application.exec();
}
