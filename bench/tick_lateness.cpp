// How late the ticks of the 5 ms timers come.
// Plain counters: the figures are read once, when the program ends.
#include "tick_lateness.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace bench {
namespace {

constexpr auto kLateAfter = std::chrono::milliseconds(6);

double toMs(SteadyClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

LatenessTally::LatenessTally(SteadyClock::time_point countFrom) : m_countFrom(countFrom) {}

// A gap is judged by the tick that ends it: one that began before m_countFrom but ends at or after
// it counts in full.
void LatenessTally::record(SteadyClock::duration gap, SteadyClock::time_point now) {
    if (now < m_countFrom) return;
    ++m_ticks;
    // The comparison is strict and in the clock's own units: exactly 6 ms is on time, 6.1 ms is
    // late.
    if (gap > kLateAfter) ++m_late;
    m_total += gap;
    if (gap > m_longest) m_longest = gap;
}

std::string LatenessTally::summary() const {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    // With no ticks the mean prints as 0.000 instead of dividing zero by zero.
    out << "ticks_5ms=" << m_ticks << " late_5ms=" << m_late
        << " mean_gap_ms=" << (m_ticks ? toMs(m_total) / static_cast<double>(m_ticks) : 0.0)
        << " longest_gap_ms=" << toMs(m_longest);
    return out.str();
}

SteadyClock::time_point countFromArguments(int argc, char** argv,
                                           SteadyClock::time_point launched) {
    // Stopping one short keeps argv[i + 1] a real argument, so a trailing --settle-ms is ignored.
    // The first match wins, and a non-numeric value adds 0 ms.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--settle-ms") == 0)
            return launched + std::chrono::milliseconds(std::atoi(argv[i + 1]));
    return launched;
}

bool hasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0) return true;
    return false;
}

}  // namespace bench
