// The Qt application with the production services: the only place that starts Qt.
#pragma once

#include <memory>

#include "services.h"

namespace ui {

class Application {
public:
    Application(int& argc, char** argv);
    ~Application();

    Services& services();
    int exec();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace ui
