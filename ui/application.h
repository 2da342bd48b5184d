// The Qt application with the production services: the only place that starts Qt.
#pragma once

#include <functional>
#include <memory>

#include "services.h"

namespace ui {

// The operating system's media and management layers.
struct PlatformLayers {
    std::unique_ptr<MediaControl> media;
    std::unique_ptr<Management> management;
};

class Application {
public:
    // The platform layers come from the utilities, which know the operating system; they
    // are made once the application's timers exist, on which their own bounds run.
    using MakeLayers = std::function<PlatformLayers(TimerEngine& timers)>;
    Application(int& argc, char** argv, const MakeLayers& makeLayers);
    ~Application();

    Services& services();
    int exec();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace ui
