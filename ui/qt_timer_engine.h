// Timers on QTimer, precise to the millisecond.
#pragma once

#include "services.h"

namespace ui {

class QtTimerEngine : public TimerEngine {
public:
    std::unique_ptr<TimerBackend> create(const std::string& name,
                                         std::function<void()> tick) override;
};

}  // namespace ui
