// The alarm on Windows: a waitable timer, high-resolution where the system has them, set
// for the time left and watched by a Windows event notifier. Where the system has no
// high-resolution timers, the system timer runs at a millisecond, but only while a timer
// shorter than the system's default period runs (the panels' 5 ms steps, not the clock's
// second), taken once for all its ticks: a held period costs a laptop's battery.
#include <windows.h>
// After windows.h, which it builds on.
#include <timeapi.h>

#include <QTimer>
#include <QWinEventNotifier>
#include <algorithm>
#include <system_error>

#include "timer_alarm.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace ui {

namespace {

// The system timer's default period: the coarsest resolution the system reports, 15.625 ms
// on most machines.
TimerAlarm::Nanoseconds defaultPeriod() {
    using Query = LONG(NTAPI*)(PULONG, PULONG, PULONG);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryTimerResolution")));
    ULONG coarsest = 0, finest = 0, current = 0;
    if (query && query(&coarsest, &finest, &current) == 0 && coarsest > 0)
        return TimerAlarm::Nanoseconds{coarsest} * 100;
    return 15'625'000;
}

}  // namespace

struct TimerAlarm::Impl {
    HANDLE timer = nullptr;
    bool highResolution = false;
    Nanoseconds defaultPeriod = 0;
    bool periodHeld = false;
    std::unique_ptr<QWinEventNotifier> notifier;
    // Should the system refuse to set the waitable timer, Qt's own precise timer stands in.
    QTimer fallback;

    void holdPeriod(bool hold) {
        if (highResolution || hold == periodHeld) return;
        if (hold)
            timeBeginPeriod(1);
        else
            timeEndPeriod(1);
        periodHeld = hold;
    }
};

TimerAlarm::TimerAlarm(std::function<void()> fired) : m_impl(std::make_unique<Impl>()) {
    // An auto-reset timer: the notifier's wait resets it.
    m_impl->timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                           TIMER_ALL_ACCESS);
    m_impl->highResolution = m_impl->timer != nullptr;
    if (!m_impl->timer) {
        m_impl->timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        m_impl->defaultPeriod = defaultPeriod();
    }
    if (!m_impl->timer)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWaitableTimerExW");
    m_impl->fallback.setSingleShot(true);
    m_impl->fallback.setTimerType(Qt::PreciseTimer);
    m_impl->notifier = std::make_unique<QWinEventNotifier>(m_impl->timer);
    QObject::connect(m_impl->notifier.get(), &QWinEventNotifier::activated,
                     [fired](HANDLE) { fired(); });
    QObject::connect(&m_impl->fallback, &QTimer::timeout, std::move(fired));
}

TimerAlarm::~TimerAlarm() {
    m_impl->notifier.reset();
    CancelWaitableTimer(m_impl->timer);
    CloseHandle(m_impl->timer);
    m_impl->holdPeriod(false);
}

void TimerAlarm::armAt(Nanoseconds target) {
    m_impl->fallback.stop();
    if (target == 0) {
        CancelWaitableTimer(m_impl->timer);
        return;
    }
    // Negative: relative, in units of 100 ns; the system clock's absolute times would drift
    // against the monotonic one. A time already past fires at once.
    const Nanoseconds left = target - now();
    LARGE_INTEGER due{};
    due.QuadPart = -std::max<LONGLONG>(left / 100, 1);
    if (!SetWaitableTimer(m_impl->timer, &due, 0, nullptr, nullptr, FALSE)) {
        CancelWaitableTimer(m_impl->timer);
        m_impl->fallback.start(static_cast<int>(std::max<Nanoseconds>(left / 1'000'000, 0)));
    }
}

void TimerAlarm::setShortestInterval(Nanoseconds interval) {
    m_impl->holdPeriod(interval > 0 && interval < m_impl->defaultPeriod);
}

}  // namespace ui
