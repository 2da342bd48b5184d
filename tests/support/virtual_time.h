// Virtual time for tests: timers tick only when the test lets time pass.
#pragma once

#include <memory>
#include <vector>

#include "ui/services.h"

namespace testing {

class VirtualTime : public ui::TimerEngine {
  public:
    std::unique_ptr<ui::TimerBackend> create(std::function<void()> tick) override;

    // Fires every tick due up to now + ms in time order; ticks due at the same instant
    // fire in the order their timers were started. Handlers take no time.
    void advance(long long ms);
    long long now() const { return m_now; }
    void stopAll();

    struct Entry {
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
    long long m_now = 0;
    long long m_order = 0;
};

}  // namespace testing
