// Steps that script a generator run: which draw settles which cell.
#pragma once

#include <initializer_list>
#include <string>

#include "tests/support/main_window_bench.h"

namespace testing {

// 9 r above 8 settles a poll's tick; the bench's unscripted draw, 0, never does.
inline constexpr float kSettle = 0.99f;
inline constexpr float kStay = 0.0f;

// Lets time pass up to the flicker tick that switches the settle poll on, then scripts the
// poll's first tick: the settling draw, then the given draws (the cell's final character,
// and for the digits panel's fifteenth cell the one after it). False when the poll never
// starts.
bool settleNext(MainWindowBench& bench, const std::string& poll,
                std::initializer_list<float> draws);

// Joined texts of a panel's fifteen cells.
std::string cellsText(MainWindowBench& bench, const std::string& prefix);

}  // namespace testing
