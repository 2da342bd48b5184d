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
        QObject::connect(&m_timer, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

}  // namespace

std::unique_ptr<TimerBackend> QtTimerEngine::create(const std::string& name,
                                                    std::function<void()> tick) {
    return std::make_unique<QtTimerBackend>(name, std::move(tick));
}

}  // namespace ui
