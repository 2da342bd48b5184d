// The binary panel's timer chain: a flickering cell, a settle poll, the stop and filing.
#pragma once

#include <string>

#include "generators/panel.h"
#include "ui/timer.h"

namespace generators {

class BinaryGenerator {
public:
    BinaryGenerator(ui::Form& form, Panel& panel);

private:
    void OD_Timer();
    void OD1_Timer();
    void od3_Timer();
    void settleBinaryCell(int k);
    // r rounded to even: 0.5 gives "0".
    std::string drawBit();

    Panel& m_panel;
    ui::Timer OD;
    ui::Timer OD1;
    ui::Timer od3;
    ui::Timer od4;
};

}  // namespace generators
