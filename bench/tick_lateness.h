// How late the ticks of the 5 ms timers come, counted the same way in the program and in
// the bare window: a tick is late when its gap to the previous tick or to the start exceeds 6 ms.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace bench {

using SteadyClock = std::chrono::steady_clock;

inline constexpr int kFastIntervalMs = 5;

class LatenessTally {
public:
    // Ticks before countFrom belong to start-up and are not counted.
    explicit LatenessTally(SteadyClock::time_point countFrom);

    void record(SteadyClock::duration gap, SteadyClock::time_point now);
    // One line of key=value pairs for the bench's script.
    std::string summary() const;

private:
    SteadyClock::time_point m_countFrom;
    std::int64_t m_ticks = 0;
    std::int64_t m_late = 0;
    SteadyClock::duration m_total{};
    SteadyClock::duration m_longest{};
};

// One timer's reference point: its last start or its last tick.
class TickWatch {
public:
    explicit TickWatch(LatenessTally& tally) : m_tally(tally) {}

    void started() { m_reference = SteadyClock::now(); }
    void ticked() {
        const auto now = SteadyClock::now();
        m_tally.record(now - m_reference, now);
        m_reference = now;
    }

private:
    LatenessTally& m_tally;
    SteadyClock::time_point m_reference = SteadyClock::now();
};

// Reads "--settle-ms N" from the command line: ticks are counted from N ms after launch.
SteadyClock::time_point countFromArguments(int argc, char** argv, SteadyClock::time_point launched);

// Whether FLAG ("--idle") is on the command line.
bool hasFlag(int argc, char** argv, const char* flag);

}  // namespace bench
