// The digits panel's timer chain: a flickering cell, a settle poll, the stop and filing.
#pragma once

#include <string>

#include "generators/panel.h"
#include "ui/timer.h"

namespace generators {

class DigitsGenerator {
public:
    DigitsGenerator(ui::Form& form, Panel& panel);

private:
    void CH_Timer();
    void chw_Timer();
    void CC_Timer();
    void settleDigitCell(int k);
    // 0 ... 9, with 0 and 9 at half the weight of the others.
    std::string drawDigit();

    Panel& m_panel;
    ui::Timer CH;
    ui::Timer chw;
    ui::Timer CC;
    ui::Timer SYM;
};

}  // namespace generators
