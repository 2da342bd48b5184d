// The symbols panel's timer chain: flickering letters, a settle poll, the stop and filing.
#pragma once

#include <string>

#include "generators/panel.h"
#include "ui/timer.h"

namespace generators {

class SymbolsGenerator {
public:
    SymbolsGenerator(ui::Form& form, Panel& panel);

private:
    void SYMV1_Timer();
    void SYMV2_Timer();
    void SYMV3_Timer();
    void settleSymbolCell(int k);
    std::string flickerLetter();
    void stopTest();

    Panel& m_panel;
    ui::Timer SYMV1;
    ui::Timer SYMV2;
    ui::Timer SYMV3;
    ui::Timer SYMV4;
};

}  // namespace generators
