// The binary panel's timer chain.
#include "binary_generator.h"

#include "ui/values.h"

namespace generators {

BinaryGenerator::BinaryGenerator(ui::Form& form, Panel& panel)
    : m_panel(panel),
      OD(form, "OD", 100, false, [this] { OD_Timer(); }),
      OD1(form, "OD1", 100, false, [this] { OD1_Timer(); }),
      od3(form, "od3", 12, false, [this] { od3_Timer(); }),
      od4(form, "od4", 1000, false, [this] { m_panel.fileHistory(od4); }) {
    m_panel.setStartTimer(OD);
    m_panel.setFilingTimer(od4);
}

std::string BinaryGenerator::drawBit() {
    return ui::intToText(ui::roundToInt(m_panel.draw()));
}

// Both halves of this pair switch the settle poll on.
void BinaryGenerator::OD_Timer() {
    m_panel.flicker(drawBit(), OD, OD1);
    od3.setEnabled(true);
}

void BinaryGenerator::OD1_Timer() {
    m_panel.flicker(drawBit(), OD1, OD);
    od3.setEnabled(true);
}

// Unlike the other panels, a length at or below the position stops the run.
void BinaryGenerator::od3_Timer() {
    m_panel.pollSettle(od3, 14, [this](int k) { settleBinaryCell(k); });
    if (m_panel.chosenLength() > m_panel.position()) return;
    OD.setEnabled(false);
    OD1.setEnabled(false);
    od3.setEnabled(false);
    m_panel.finishRun();
}

void BinaryGenerator::settleBinaryCell(int k) {
    m_panel.cell(k).setText(drawBit());
}

}  // namespace generators
