// The alarm on Linux: a timerfd on CLOCK_MONOTONIC (steady_clock's own clock), armed to the
// nanosecond at an absolute time and watched by a socket notifier.
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <system_error>

#include "timer_alarm.h"

namespace ui {

struct TimerAlarm::Impl {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

TimerAlarm::TimerAlarm(std::function<void()> fired) : m_impl(std::make_unique<Impl>()) {
    m_impl->fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_impl->fd < 0) throw std::system_error(errno, std::generic_category(), "timerfd_create");
    m_impl->notifier = std::make_unique<QSocketNotifier>(m_impl->fd, QSocketNotifier::Read);
    // Arming again clears the timerfd's expiry count, so nothing needs reading: the
    // handler always re-arms or disarms.
    QObject::connect(m_impl->notifier.get(), &QSocketNotifier::activated, std::move(fired));
}

TimerAlarm::~TimerAlarm() {
    m_impl->notifier.reset();
    close(m_impl->fd);
}

void TimerAlarm::armAt(Nanoseconds target) {
    constexpr Nanoseconds kPerSecond = 1'000'000'000;
    itimerspec when{};
    when.it_value.tv_sec = target / kPerSecond;
    when.it_value.tv_nsec = target % kPerSecond;
    // An absolute time already past fires at once; zero disarms.
    timerfd_settime(m_impl->fd, TFD_TIMER_ABSTIME, &when, nullptr);
}

// A timerfd is precise whatever else runs.
void TimerAlarm::setShortestInterval(Nanoseconds) {}

}  // namespace ui
