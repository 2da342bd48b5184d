// Steps that script a generator run.
#include "generator_steps.h"

#include <array>

namespace testing {

bool settleNext(MainWindowBench& bench, const std::string& poll,
                std::initializer_list<float> draws) {
    for (int ms = 0; !bench.timerOn(poll); ++ms) {
        if (ms > 1000) return false;
        bench.advance(1);
    }
    bench.draws({kSettle});
    bench.draws(draws);
    bench.advance(12);
    return true;
}

std::string cellsText(MainWindowBench& bench, const std::string& prefix) {
    static const std::array<const char*, 15> digits = {"CH1",  "CH2",  "CH3",  "Ch4",  "ch5",
                                                       "ch6",  "ch7",  "ch8",  "ch9",  "ch10",
                                                       "ch11", "ch12", "ch13", "ch14", "ch15"};
    std::string text;
    for (int k = 1; k <= 15; ++k)
        text += bench.text(prefix == "ch" ? digits[k - 1] : prefix + std::to_string(k));
    return text;
}

}  // namespace testing
