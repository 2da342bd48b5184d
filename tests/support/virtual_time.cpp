// Virtual time for tests.
#include "virtual_time.h"

#include <algorithm>

namespace testing {

// Runs timers against a clock that moves only on request. Each backend keeps its entry registered
// with the shared clock for as long as it lives, and start and stop merely edit that entry.
// advance repeatedly asks next for the earliest tick in the span, moves the clock there and runs
// the handler. The clock must outlive its backends, whose destructors reach back into it.
class VirtualTimerBackend : public ui::TimerBackend {
public:
    VirtualTimerBackend(VirtualTime& time, const std::string& name, std::function<void()> tick)
        : m_time(time) {
        m_entry.name = name;
        m_entry.tick = std::move(tick);
        m_time.m_entries.push_back(&m_entry);
    }
    ~VirtualTimerBackend() override { std::erase(m_time.m_entries, &m_entry); }

    void start(int intervalMs, int firstTickMs) override {
        m_entry.active = true;
        m_entry.interval = intervalMs;
        m_entry.due = m_time.m_now + firstTickMs;
        // A restart takes a new number, so the timer falls behind others due at the same instant.
        m_entry.order = m_time.m_order++;
    }
    void stop() override { m_entry.active = false; }

private:
    VirtualTime& m_time;
    VirtualTime::Entry m_entry;
};

std::unique_ptr<ui::TimerBackend> VirtualTime::create(const std::string& name,
                                                      std::function<void()> tick) {
    return std::make_unique<VirtualTimerBackend>(*this, name, std::move(tick));
}

long long VirtualTime::lateness(const Entry& entry) const {
    const auto late = m_lateness.find(entry.name);
    return late == m_lateness.end() ? 0 : late->second;
}

VirtualTime::Entry* VirtualTime::next(long long until) {
    Entry* best = nullptr;
    long long bestAt = 0;
    for (Entry* entry : m_entries) {
        const long long at = entry->due + lateness(*entry);
        if (!entry->active || at > until) continue;
        if (!best || at < bestAt || (at == bestAt && entry->order < best->order)) {
            best = entry;
            bestAt = at;
        }
    }
    return best;
}

void VirtualTime::advance(long long ms) {
    const long long until = m_now + ms;
    while (Entry* entry = next(until)) {
        m_now = entry->due + lateness(*entry);
        // Counted from the due time, so lateness doesn't add up: first due at 100, interval 100,
        // lateness 30 gives 130, 230. Done before the handler, whose own restart then stands.
        entry->due += entry->interval;
        // A copy: the handler may stop or even destroy its own timer.
        auto tick = entry->tick;
        m_firing.push_back(entry->name);
        tick();
        // The name comes from m_firing because entry may be gone by now.
        if (m_watcher) m_watcher(m_firing.back());
        m_firing.pop_back();
    }
    // A handler that calls advance itself may have carried the clock past until.
    m_now = std::max(m_now, until);
}

void VirtualTime::stopAll() {
    for (Entry* entry : m_entries) entry->active = false;
}

}  // namespace testing
