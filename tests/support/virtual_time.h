// Virtual time for tests: timers tick only when the test lets time pass.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/services.h"

namespace testing {

class VirtualTime : public ui::TimerEngine {
public:
    std::unique_ptr<ui::TimerBackend> create(const std::string& name,
                                             std::function<void()> tick) override;

    // Fires every tick due up to now + ms in time order; ticks due at the same instant
    // fire in the order their timers were started. Handlers take no time.
    void advance(long long ms);
    long long now() const override { return m_now; }
    void stopAll();
    // The name of the timer whose tick is running, innermost first; "" between ticks.
    std::string firing() const { return m_firing.empty() ? std::string() : m_firing.back(); }
    // The named timer's ticks run this long after they are due, as behind a busy event loop.
    void setLateness(const std::string& timer, long long ms) { m_lateness[timer] = ms; }
    // Called with the timer's name after each of its ticks, for a test that watches them.
    void watchTicks(std::function<void(const std::string& timer)> watcher) {
        m_watcher = std::move(watcher);
    }

    struct Entry {
        std::string name;
        std::function<void()> tick;
        bool active = false;
        long long due = 0;
        long long interval = 0;
        long long order = 0;
    };

private:
    friend class VirtualTimerBackend;
    Entry* next(long long until);

    std::vector<Entry*> m_entries;
    long long lateness(const Entry& entry) const;

    std::vector<std::string> m_firing;
    std::map<std::string, long long> m_lateness;
    std::function<void(const std::string&)> m_watcher;
    long long m_now = 0;
    long long m_order = 0;
};

}  // namespace testing
