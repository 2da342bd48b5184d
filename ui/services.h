// What every window gets from outside: time, chance, the user's answers and the
// end of the program. Production versions sit on Qt; tests hand in their own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "colors.h"
#include "platform_layers.h"

namespace ui {

// Shown by boxes whose caller names no title.
inline const std::string kApplicationTitle = "Генератор случайных чисел";

class TimerBackend {
public:
    virtual ~TimerBackend() = default;
    // (Re)starts the countdown: the first tick comes firstTickMs from now, then one every
    // interval.
    virtual void start(int intervalMs, int firstTickMs) = 0;
    virtual void stop() = 0;
};

class TimerEngine {
public:
    virtual ~TimerEngine() = default;
    // name: the window's and the timer's names, "Form1.Timer4", for the engine's bookkeeping.
    virtual std::unique_ptr<TimerBackend> create(const std::string& name,
                                                 std::function<void()> tick) = 0;
    // A window's frame timer: its ticks only paint, so an engine may hold one back a moment
    // for a quicker timer due just after it.
    virtual std::unique_ptr<TimerBackend> createFrames(const std::string& name,
                                                       std::function<void()> tick) {
        return create(name, std::move(tick));
    }
    // Milliseconds on the clock the timers keep, from an origin of the engine's own.
    virtual long long now() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::string timeText() const = 0;
    virtual std::string weekdayName() const = 0;
    // Days since an arbitrary epoch; changes at midnight.
    virtual long long dayNumber() const = 0;
    // Seconds since midnight, with the clock's own resolution; the random draw mixes it in.
    virtual double secondsOfDay() const = 0;
};

class Random {
public:
    virtual ~Random() = default;
    // Uniform in [0, 1), a multiple of 2^-24.
    virtual float draw() = 0;
};

enum class Buttons { Ok, YesNo };
enum class Icon { None, Error, Information };
enum class Answer { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(const std::string& text, const std::string& title, Buttons buttons,
                           Icon icon) = 0;
    // The typed text, "" on cancel.
    virtual std::string input(const std::string& prompt, const std::string& title) = 0;
    // Shows the colour dialog starting from held; a confirmed colour replaces it.
    virtual void chooseColor(Color& held) = 0;
};

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void end() = 0;
    virtual bool ended() const = 0;
};

class Services {
public:
    Services(TimerEngine& timers, Clock& clock, Random& random, Dialogs& dialogs,
             ProgramEnd& programEnd, MediaControl& media, Management& management)
        : m_timers(timers),
          m_clock(clock),
          m_random(random),
          m_dialogs(dialogs),
          m_programEnd(programEnd),
          m_media(media),
          m_management(management) {}

    TimerEngine& timers() { return m_timers; }
    const Clock& clock() const { return m_clock; }
    float draw() { return m_random.draw(); }

    // The boxes are modal; if the program ended while one was open, the caller's handler
    // stops there (ProgramEnded).
    Answer message(const std::string& text, const std::string& title = kApplicationTitle,
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None);
    std::string input(const std::string& prompt, const std::string& title = kApplicationTitle);
    void chooseColor(Color& held);

    void endProgram() { m_programEnd.end(); }
    bool ended() const { return m_programEnd.ended(); }

    MediaControl& media() { return m_media; }
    Management& management() { return m_management; }

private:
    void throwIfEnded() const;

    TimerEngine& m_timers;
    Clock& m_clock;
    Random& m_random;
    Dialogs& m_dialogs;
    ProgramEnd& m_programEnd;
    MediaControl& m_media;
    Management& m_management;
};

// Runs one event handler: drops it when the same source is still running (a tick behind
// its own modal box) or the program has ended; an uncaught error, the runtime's own or
// any other, is shown and ends the program.
void dispatch(Services& services, bool& running, const std::function<void()>& handler);

}  // namespace ui
