// One generator panel as the tests drive it, and the steps that script its runs: which
// draw settles which cell.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/main_window_bench.h"

namespace testing {

// 9 r above 8 settles a poll's tick; the bench's unscripted draw, 0, never does.
inline constexpr float kSettle = 0.99f;

// The digits panel's cells, spelled as the window spells them.
inline const std::vector<std::string> kDigitCells = {"CH1",  "CH2",  "CH3",  "Ch4",  "ch5",
                                                     "ch6",  "ch7",  "ch8",  "ch9",  "ch10",
                                                     "ch11", "ch12", "ch13", "ch14", "ch15"};

struct PanelSteps {
    std::string list;
    std::string generate;
    std::string clearHistory;
    std::string cellPrefix;
    std::string poll;  // "" for the mixed panel, which has none
    std::string filing;
    std::vector<std::string> chain;  // the timers that run while characters are made

    // Chooses the length and presses Generate.
    void start(MainWindowBench& bench, const std::string& length) const;
    // Joined texts of the fifteen cells.
    std::string cells(MainWindowBench& bench) const;
    bool running(MainWindowBench& bench) const;
    // Lets time pass up to the flicker tick that switches the settle poll on, then scripts
    // the poll's first tick: the settling draw, then the given draws (the cell's final
    // character, and for the digits panel's fifteenth cell the one after it). Fails the
    // test when the poll never starts.
    void settleNext(MainWindowBench& bench, std::initializer_list<float> draws) const;
};

inline const PanelSteps kDigitsPanel{"List2", "Command1", "Command4",         "ch",
                                     "CC",    "SYM",      {"CH", "chw", "CC"}};
inline const PanelSteps kSymbolsPanel{
    "List1", "Command5", "Command12", "sym", "SYMV3", "SYMV4", {"SYMV1", "SYMV2", "SYMV3"}};
inline const PanelSteps kMixedPanel{"List3", "Command6", "Command2",          "CS",
                                    "",      "Timer3",   {"Timer1", "Timer2"}};
inline const PanelSteps kBinaryPanel{"List4", "Command8", "Command9",          "odin",
                                     "od3",   "od4",      {"OD", "OD1", "od3"}};

}  // namespace testing
