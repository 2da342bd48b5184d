// Timers on QTimer, precise to the millisecond.
#include "qt_timer_engine.h"

#include <QTimer>

namespace ui {
namespace {

class QtTimerBackend : public TimerBackend {
public:
    QtTimerBackend(const std::string& name, std::function<void()> tick) {
        m_timer.setObjectName(QString::fromStdString(name));
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this, tick = std::move(tick)] {
            // After a shorter first wait, the whole interval from this tick on.
            if (m_timer.interval() != m_interval) m_timer.setInterval(m_interval);
            tick();
        });
    }
    void start(int intervalMs, int firstTickMs) override {
        m_interval = intervalMs;
        m_timer.start(firstTickMs);
    }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
    int m_interval = 0;
};

}  // namespace

std::unique_ptr<TimerBackend> QtTimerEngine::create(const std::string& name,
                                                    std::function<void()> tick) {
    return std::make_unique<QtTimerBackend>(name, std::move(tick));
}

}  // namespace ui
