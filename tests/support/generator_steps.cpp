// One generator panel as the tests drive it.
#include "generator_steps.h"

#include <QTest>

namespace testing {

// Works one generator panel through the names of its controls and timers: it chooses a length,
// presses the button, joins the cells' texts and tells whether a timer of the chain is on.
// settleNext belongs after start, since it waits for a poll that the running panel switches on.
void PanelSteps::start(MainWindowBench& bench, const std::string& length) const {
    bench.choose(list, length);
    bench.click(generate);
}

std::string PanelSteps::cells(MainWindowBench& bench) const {
    std::string text;
    for (int k = 1; k <= 15; ++k)
        text +=
            bench.text(cellPrefix == "ch" ? kDigitCells[k - 1] : cellPrefix + std::to_string(k));
    return text;
}

bool PanelSteps::running(MainWindowBench& bench) const {
    for (const std::string& timer : chain)
        if (bench.timerOn(timer)) return true;
    return false;
}

void PanelSteps::settleNext(MainWindowBench& bench, std::initializer_list<float> draws) const {
    // Steps of one millisecond stop the wait as soon as the poll is on, so the draws are queued
    // before time moves on to its tick.
    for (int ms = 0; !bench.timerOn(poll); ++ms) {
        if (ms > 1000) {
            QTest::qFail(("the settle poll " + poll + " never started").c_str(), __FILE__,
                         __LINE__);
            return;
        }
        bench.advance(1);
    }
    bench.draws({kSettle});
    bench.draws(draws);
    bench.advance(12);
}

}  // namespace testing
