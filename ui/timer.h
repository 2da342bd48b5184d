// A window timer: ticks every interval while enabled, never re-entering its own handler.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services.h"

namespace ui {

class Form;

class Timer {
public:
    Timer(Form& form, std::string name, int intervalMs, bool enabled,
          std::function<void()> handler);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& name() const { return m_name; }
    bool enabled() const { return m_enabled; }
    int interval() const { return m_interval; }

    // Enabling an enabled timer changes nothing; disabling cancels the pending tick.
    void setEnabled(bool enabled);
    // Restarts the countdown of an enabled timer.
    void setInterval(int intervalMs);
    // The same, with the first tick after firstTickMs rather than a whole interval.
    void setInterval(int intervalMs, int firstTickMs);

private:
    void tick();

    Form& m_form;
    std::string m_name;
    int m_interval;
    bool m_enabled = false;
    bool m_running = false;
    std::function<void()> m_handler;
    std::unique_ptr<TimerBackend> m_backend;
};

}  // namespace ui
