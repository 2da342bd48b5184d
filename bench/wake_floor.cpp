// The machine's own floor for the 5 ms ticks: a plain loop that sleeps 5 ms in poll(), as an
// event loop does, with no Qt and no work, its wake-ups counted like the programs' ticks.
// Usage: wake_floor SECONDS
#include <poll.h>

#include <cstdlib>
#include <iostream>

#include "bench/tick_lateness.h"

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 0;
    if (seconds <= 0) {
        std::cerr << "usage: wake_floor SECONDS\n";
        return 2;
    }
    const auto start = bench::SteadyClock::now();
    const auto end = start + std::chrono::seconds(seconds);
    bench::LatenessTally tally(start);
    bench::TickWatch watch(tally);
    watch.started();
    while (bench::SteadyClock::now() < end) {
        poll(nullptr, 0, bench::kFastIntervalMs);
        watch.ticked();
    }
    std::cout << tally.summary() << std::endl;
    return 0;
}
