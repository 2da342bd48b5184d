// The alarm on Windows: a waitable timer, high-resolution where the system has them, set
// for the time left and watched by a Windows event notifier. The system timer runs at a
// millisecond while the alarm lives, for systems without high-resolution timers.
#include <windows.h>
// After windows.h, which it builds on.
#include <timeapi.h>

#include <QWinEventNotifier>
#include <algorithm>
#include <system_error>

#include "timer_alarm.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace ui {

struct TimerAlarm::Impl {
    HANDLE timer = nullptr;
    std::unique_ptr<QWinEventNotifier> notifier;
};

TimerAlarm::TimerAlarm(std::function<void()> fired) : m_impl(std::make_unique<Impl>()) {
    timeBeginPeriod(1);
    // An auto-reset timer: the notifier's wait resets it.
    m_impl->timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                           TIMER_ALL_ACCESS);
    if (!m_impl->timer)
        m_impl->timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    if (!m_impl->timer) {
        timeEndPeriod(1);
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWaitableTimerExW");
    }
    m_impl->notifier = std::make_unique<QWinEventNotifier>(m_impl->timer);
    QObject::connect(m_impl->notifier.get(), &QWinEventNotifier::activated,
                     [fired = std::move(fired)](HANDLE) { fired(); });
}

TimerAlarm::~TimerAlarm() {
    m_impl->notifier.reset();
    CancelWaitableTimer(m_impl->timer);
    CloseHandle(m_impl->timer);
    timeEndPeriod(1);
}

void TimerAlarm::armAt(Nanoseconds target) {
    if (target == 0) {
        CancelWaitableTimer(m_impl->timer);
        return;
    }
    // Negative: relative, in units of 100 ns; the system clock's absolute times would drift
    // against the monotonic one. A time already past fires at once.
    const Nanoseconds left = target - now();
    LARGE_INTEGER due{};
    due.QuadPart = -std::max<LONGLONG>(left / 100, 1);
    SetWaitableTimer(m_impl->timer, &due, 0, nullptr, nullptr, FALSE);
}

}  // namespace ui
