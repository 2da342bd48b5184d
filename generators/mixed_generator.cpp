// The mixed panel's two-step chain.
#include "mixed_generator.h"

#include "ui/values.h"

namespace generators {

MixedGenerator::MixedGenerator(ui::Form& form, Panel& panel)
    : m_panel(panel),
      Timer1(form, "Timer1", 5, false, [this] { Timer1_Timer(); }),
      Timer2(form, "Timer2", 5, false, [this] { Timer2_Timer(); }),
      Timer3(form, "Timer3", 1000, false, [this] { m_panel.fileHistory(Timer3); }) {
    m_panel.setStartTimer(Timer1);
    m_panel.setFilingTimer(Timer3);
}

// 2 r rounded to even gives 2 for r from 0.75 on: a digit one time in four.
void MixedGenerator::Timer1_Timer() {
    const double length = m_panel.chosenLength();
    if (ui::roundToInt(2.0 * m_panel.draw()) == 2) {
        Timer1.setEnabled(false);
        Timer2.setEnabled(true);
    } else if (placesAt(length)) {
        placeMixedLetter(m_panel.position() + 1);
    }
    stopTest(length);
}

// Always hands back to the letter step, even after the stop: that one further letter
// step places nothing and stops the pair again.
void MixedGenerator::Timer2_Timer() {
    const double length = m_panel.chosenLength();
    if (placesAt(length)) placeMixedDigit(m_panel.position() + 1);
    stopTest(length);
    Timer2.setEnabled(false);
    Timer1.setEnabled(true);
}

void MixedGenerator::placeMixedLetter(int k) {
    const int code = 200 + ui::roundToInt(30.0 * m_panel.draw());
    m_panel.cell(k).setText(ui::letterFromCode(code));
    m_panel.advance();
}

void MixedGenerator::placeMixedDigit(int k) {
    m_panel.cell(k).setText(ui::intToText(ui::roundToInt(9.0 * m_panel.draw())));
    m_panel.advance();
}

bool MixedGenerator::placesAt(double length) const {
    return m_panel.position() >= 0 && m_panel.position() <= 14 && m_panel.position() != length;
}

void MixedGenerator::stopTest(double length) {
    if (length != m_panel.position()) return;
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    m_panel.finishRun();
}

}  // namespace generators
