// Where a window's frame, due now, ticks instead: right behind the ticks of quicker timers due
// within 2 ms, and behind any due within a frame's usual length (1 ms) of the last of those,
// since a frame painted in a gap shorter than itself would make the tick after it late. So a
// frame comes at most 3 ms late, and then shows those ticks' changes too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ui {

class FrameGiveWay {
public:
    using Nanoseconds = std::int64_t;
    static constexpr Nanoseconds kPerMs = 1'000'000;
    static constexpr Nanoseconds kWithin = 2 * kPerMs;
    static constexpr Nanoseconds kFrameLength = kPerMs;
    static constexpr Nanoseconds kAtMost = 3 * kPerMs;

    explicit FrameGiveWay(Nanoseconds now) : m_reach(now + kWithin), m_limit(now + kAtMost) {}

    // The latest due time that can still hold the frame back; ticks come in order of due time.
    Nanoseconds reach() const { return m_reach; }
    // A quicker timer's tick due by reach() goes first.
    void quickerTick(Nanoseconds due) {
        m_behind = due;
        m_reach = std::max(m_reach, std::min(due + kFrameLength, m_limit));
    }
    // The due time of the last tick the frame lets by, if any: it ticks right after that.
    std::optional<Nanoseconds> behind() const { return m_behind; }

private:
    Nanoseconds m_reach;
    Nanoseconds m_limit;
    std::optional<Nanoseconds> m_behind;
};

}  // namespace ui
