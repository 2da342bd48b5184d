// The digits panel's timer chain.
#include "digits_generator.h"

#include "ui/values.h"

namespace generators {

DigitsGenerator::DigitsGenerator(ui::Form& form, Panel& panel)
    : m_panel(panel),
      CH(form, "CH", 100, false, [this] { CH_Timer(); }),
      chw(form, "chw", 100, false, [this] { chw_Timer(); }),
      CC(form, "CC", 12, false, [this] { CC_Timer(); }),
      SYM(form, "SYM", 1000, false, [this] { m_panel.fileHistory(SYM); }) {
    m_panel.setStartTimer(CH);
    m_panel.setFilingTimer(SYM);
}

std::string DigitsGenerator::drawDigit() {
    return ui::intToText(ui::roundToInt(9.0 * m_panel.draw()));
}

// Only this half of the flicker pair switches the settle poll on.
void DigitsGenerator::CH_Timer() {
    m_panel.flicker(drawDigit(), CH, chw);
    CC.setEnabled(true);
}

void DigitsGenerator::chw_Timer() {
    m_panel.flicker(drawDigit(), chw, CH);
}

void DigitsGenerator::CC_Timer() {
    // Settles up to the fourteenth cell; the fifteenth comes with it, below.
    const bool settled = m_panel.pollSettle(CC, 13, [this](int k) { settleDigitCell(k); });
    const int length = ui::textToInt(m_panel.countList().text());
    if (length == m_panel.position()) {
        CH.setEnabled(false);
        chw.setEnabled(false);
        CC.setEnabled(false);
        m_panel.finishRun();
    }
    // The position never passes 14, so a fifteen-digit run ends here: the last cell
    // settles in the same tick as the fourteenth, without flickering.
    if (settled && length == 15 && m_panel.position() == 14) {
        settleDigitCell(15);
        m_panel.finishRun();
    }
}

void DigitsGenerator::settleDigitCell(int k) {
    m_panel.cell(k).setText(drawDigit());
    if (k == 14) {
        CH.setEnabled(false);
        CC.setEnabled(false);
        chw.setEnabled(false);
    }
}

}  // namespace generators
