// Timers on one kernel timer watched by the Qt event loop, precise to well under a
// millisecond. Create it after the QApplication; its timers must not outlive it.
#pragma once

#include <memory>

#include "services.h"

namespace ui {

class QtTimerEngine : public TimerEngine {
public:
    QtTimerEngine();
    ~QtTimerEngine() override;

    std::unique_ptr<TimerBackend> create(const std::string& name,
                                         std::function<void()> tick) override;
    std::unique_ptr<TimerBackend> createFrames(const std::string& name,
                                               std::function<void()> tick) override;
    long long now() const override;

    class Scheduler;

private:
    std::unique_ptr<Scheduler> m_scheduler;
};

}  // namespace ui
