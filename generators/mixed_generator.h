// The mixed panel's two-step chain: a letter step that hands over to a digit step one
// time in four, the stop and filing.
#pragma once

#include "generators/panel.h"
#include "ui/timer.h"

namespace generators {

class MixedGenerator {
public:
    MixedGenerator(ui::Form& form, Panel& panel);

private:
    void Timer1_Timer();
    void Timer2_Timer();
    void placeMixedLetter(int k);
    void placeMixedDigit(int k);
    bool placesAt(double length) const;
    void stopTest(double length);

    Panel& m_panel;
    ui::Timer Timer1;
    ui::Timer Timer2;
    ui::Timer Timer3;
};

}  // namespace generators
