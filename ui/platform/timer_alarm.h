// One kernel timer that wakes the Qt event loop at a time on the monotonic clock, to well
// under a millisecond: a timerfd on Linux, a high-resolution waitable timer on Windows.
// Create it after the QApplication, on the thread whose event loop it wakes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

class TimerAlarm {
public:
    // Nanoseconds of std::chrono::steady_clock.
    using Nanoseconds = std::int64_t;

    explicit TimerAlarm(std::function<void()> fired);
    ~TimerAlarm();
    TimerAlarm(const TimerAlarm&) = delete;
    TimerAlarm& operator=(const TimerAlarm&) = delete;

    // fired runs from the event loop at that time, or at once if it has passed; 0 disarms.
    // Arming again replaces the time before, and a fired alarm is armed afresh.
    void armAt(Nanoseconds target);

    // The shortest interval among the running timers, 0 when none runs. Where the system
    // has no high-resolution waitable timers (Windows before 10 1803), the Windows alarm
    // runs the system timer at a millisecond while it is shorter than the system's default
    // period; elsewhere it changes nothing.
    void setShortestInterval(Nanoseconds interval);

    static Nanoseconds now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ui
