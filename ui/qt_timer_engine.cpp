// Qt's own timers round every wait up to a whole millisecond, so a 5 ms step comes up to a
// fifth of its interval late, and later still when a paint ran after it was started. One
// kernel timer (TimerAlarm), armed for the earliest tick, wakes the event loop on time. The order
// is Qt's: the earliest tick first, timers due together in the order they were started, and a timer
// more than an interval behind counts afresh from now. One exception: a frame, which may take a
// couple of milliseconds to paint, lets quicker timers due within that time tick first
// (frame_give_way.h).
#include "qt_timer_engine.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "frame_give_way.h"
#include "platform/timer_alarm.h"

namespace ui {
namespace {

using Nanoseconds = TimerAlarm::Nanoseconds;
constexpr Nanoseconds kPerMs = 1'000'000;

Nanoseconds monotonicNow() {
    return TimerAlarm::now();
}

}  // namespace

class QtTimerEngine::Scheduler {
public:
    class Backend;

    Scheduler() : m_alarm([this] { fireDue(); }) {}

    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void start(Backend& backend, Nanoseconds interval, Nanoseconds due);
    void stop(Backend& backend);

private:
    // Due time, then start order; the pointer only rides along.
    using Key = std::tuple<Nanoseconds, std::uint64_t, Backend*>;
    static constexpr Nanoseconds kDisarmed = 0;
    static constexpr Nanoseconds kExpired = -1;  // fired: whatever comes next re-arms

    void insert(Backend& backend, Nanoseconds due);
    std::optional<Nanoseconds> quickerTicksFirst(const Backend& frames, Nanoseconds now) const;
    void fireDue();
    void arm();
    void tellShortestInterval();

    TimerAlarm m_alarm;
    std::set<Key> m_due;
    std::uint64_t m_nextOrder = 0;
    Nanoseconds m_armedFor = kDisarmed;
    // The intervals of the running timers; the alarm hears of the shortest when it changes.
    std::multiset<Nanoseconds> m_intervals;
    Nanoseconds m_shortestTold = 0;
};

class QtTimerEngine::Scheduler::Backend : public TimerBackend {
public:
    Backend(Scheduler& scheduler, std::function<void()> tick, bool frames)
        : m_scheduler(scheduler), m_tick(std::move(tick)), m_frames(frames) {}
    ~Backend() override { stop(); }

    void start(int intervalMs, int firstTickMs) override {
        m_scheduler.start(*this, Nanoseconds{std::max(intervalMs, 1)} * kPerMs,
                          monotonicNow() + Nanoseconds{std::max(firstTickMs, 0)} * kPerMs);
    }
    void stop() override { m_scheduler.stop(*this); }

private:
    friend class Scheduler;

    Scheduler& m_scheduler;
    std::function<void()> m_tick;
    Nanoseconds m_interval = kPerMs;
    std::optional<Key> m_key;
    const bool m_frames;      // gives way to a quicker tick due just after it
    bool m_heldBack = false;  // has given way for its present tick
};

// The kernel timer is re-armed only for a tick earlier than the one it waits for: handlers
// stop one timer and start another, and a later or stopped tick at worst wakes the loop for
// nothing, which arms it afresh.
void QtTimerEngine::Scheduler::start(Backend& backend, Nanoseconds interval, Nanoseconds due) {
    if (backend.m_key) {
        m_due.erase(*backend.m_key);
        m_intervals.erase(m_intervals.find(backend.m_interval));
    }
    backend.m_interval = interval;
    backend.m_heldBack = false;
    m_intervals.insert(interval);
    insert(backend, due);
    if (m_armedFor <= kDisarmed || due < m_armedFor) arm();
    tellShortestInterval();
}

void QtTimerEngine::Scheduler::stop(Backend& backend) {
    if (!backend.m_key) return;
    m_due.erase(*backend.m_key);
    backend.m_key.reset();
    m_intervals.erase(m_intervals.find(backend.m_interval));
    tellShortestInterval();
}

// Not on every tick: a tick re-inserts its timer with the same interval.
void QtTimerEngine::Scheduler::tellShortestInterval() {
    const Nanoseconds shortest = m_intervals.empty() ? 0 : *m_intervals.begin();
    if (shortest == m_shortestTold) return;
    m_alarm.setShortestInterval(shortest);
    m_shortestTold = shortest;
}

void QtTimerEngine::Scheduler::insert(Backend& backend, Nanoseconds due) {
    backend.m_key = Key{due, m_nextOrder++, &backend};
    m_due.insert(*backend.m_key);
}

// When the last of the ticks that FRAMES, due now, lets go first is due, if it lets any.
std::optional<Nanoseconds> QtTimerEngine::Scheduler::quickerTicksFirst(const Backend& frames,
                                                                       Nanoseconds now) const {
    FrameGiveWay giveWay(now);
    for (const auto& [due, order, backend] : m_due) {
        if (due > giveWay.reach()) break;
        if (backend != &frames && !backend->m_frames && backend->m_interval < frames.m_interval)
            giveWay.quickerTick(due);
    }
    return giveWay.behind();
}

// Every timer due by now ticks once. A handler may start, stop or destroy any timer, or
// open a box whose own event loop fires timers meanwhile, so the next tick is taken from
// the set afresh each time and the kernel timer is armed before each handler runs.
// A frame with quicker ticks due soon moves right behind them, once a tick of its own:
// painted first, it would make the 5 ms steps late by as much as it takes.
void QtTimerEngine::Scheduler::fireDue() {
    m_armedFor = kExpired;
    const Nanoseconds now = monotonicNow();
    while (!m_due.empty()) {
        const auto [due, order, backend] = *m_due.begin();
        if (due > now) break;
        if (backend->m_frames && !backend->m_heldBack) {
            if (const auto quicker = quickerTicksFirst(*backend, now)) {
                m_due.erase(m_due.begin());
                backend->m_heldBack = true;
                insert(*backend, *quicker);  // started later: ticks after them
                continue;
            }
        }
        backend->m_heldBack = false;
        m_due.erase(m_due.begin());
        const Nanoseconds next = due + backend->m_interval;
        insert(*backend, next > now ? next : now + backend->m_interval);
        arm();
        // A copy: the handler may destroy its own timer, and with it the stored one.
        const std::function<void()> tick = backend->m_tick;
        tick();
    }
    arm();
}

void QtTimerEngine::Scheduler::arm() {
    const Nanoseconds target = m_due.empty() ? kDisarmed : std::get<0>(*m_due.begin());
    if (target == m_armedFor) return;
    m_alarm.armAt(target);
    m_armedFor = target;
}

QtTimerEngine::QtTimerEngine() : m_scheduler(std::make_unique<Scheduler>()) {}

QtTimerEngine::~QtTimerEngine() = default;

std::unique_ptr<TimerBackend> QtTimerEngine::create(const std::string&,
                                                    std::function<void()> tick) {
    return std::make_unique<Scheduler::Backend>(*m_scheduler, std::move(tick), false);
}

std::unique_ptr<TimerBackend> QtTimerEngine::createFrames(const std::string&,
                                                          std::function<void()> tick) {
    return std::make_unique<Scheduler::Backend>(*m_scheduler, std::move(tick), true);
}

long long QtTimerEngine::now() const {
    return monotonicNow() / kPerMs;
}

}  // namespace ui
