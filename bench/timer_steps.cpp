// How closely a 5 ms timer of the program's own engine keeps time, without a window: for
// measuring the engine where the bench cannot run (under wine, say).
// Usage: timer_steps [--seconds N]   prints the lateness tally and exits.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/tick_lateness.h"
#include "ui/qt_timer_engine.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    int seconds = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);

    // The first half second belongs to start-up.
    const auto launched = bench::SteadyClock::now();
    bench::LatenessTally tally(launched + std::chrono::milliseconds(500));
    bench::TickWatch watch(tally);
    ui::QtTimerEngine engine;
    auto step = engine.create("timer_steps.step", [&] { watch.ticked(); });
    auto end = engine.create("timer_steps.end", [] { QCoreApplication::quit(); });
    watch.started();
    step->start(bench::kFastIntervalMs, bench::kFastIntervalMs);
    end->start(seconds * 1000 + 500, seconds * 1000 + 500);
    QCoreApplication::exec();
    std::printf("%s\n", tally.summary().c_str());
    return 0;
}
