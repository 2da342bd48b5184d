// The Qt application with the production services: the only place that starts Qt.
#pragma once

#include <memory>

#include "services.h"

namespace ui {

class Application {
public:
    // The platform layers come from the utilities, which know the operating system.
    Application(int& argc, char** argv, MediaControl& media, Management& management);
    ~Application();

    Services& services();
    int exec();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace ui
