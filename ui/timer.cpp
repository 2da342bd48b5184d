// A window timer over the injected timer engine.
#include "timer.h"

#include "form.h"

namespace ui {

// Keeps the enabled flag and the interval apart: the backend is started only when the timer is
// enabled and the interval is above zero. The constructor registers with the form, then lets
// setEnabled start the backend, whose callback is tick.
Timer::Timer(Form& form, std::string name, int intervalMs, bool enabled,
             std::function<void()> handler)
    : m_form(form),
      m_name(std::move(name)),
      m_interval(intervalMs),
      m_handler(std::move(handler)),
      m_backend(form.services().timers().create(form.name() + "." + m_name, [this] { tick(); })) {
    m_form.addTimer(*this);
    setEnabled(enabled);
}

Timer::~Timer() {
    m_backend->stop();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled && m_interval > 0)
        m_backend->start(m_interval, m_interval);
    else
        m_backend->stop();
}

void Timer::setInterval(int intervalMs) {
    setInterval(intervalMs, intervalMs);
}

void Timer::setInterval(int intervalMs, int firstTickMs) {
    // Stored even while disabled, so that a later setEnabled(true) starts with the new interval.
    m_interval = intervalMs;
    if (!m_enabled) return;
    if (m_interval > 0)
        m_backend->start(m_interval, firstTickMs);
    else
        m_backend->stop();
}

void Timer::tick() {
    m_form.handle(m_running, m_handler);
}

}  // namespace ui
