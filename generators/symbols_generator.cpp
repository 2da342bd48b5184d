// The symbols panel's timer chain.
#include "symbols_generator.h"

#include "ui/values.h"

namespace generators {

SymbolsGenerator::SymbolsGenerator(ui::Form& form, Panel& panel)
    : m_panel(panel),
      SYMV1(form, "SYMV1", 100, false, [this] { SYMV1_Timer(); }),
      SYMV2(form, "SYMV2", 100, false, [this] { SYMV2_Timer(); }),
      SYMV3(form, "SYMV3", 12, false, [this] { SYMV3_Timer(); }),
      SYMV4(form, "SYMV4", 1000, false, [this] { m_panel.fileHistory(SYMV4); }) {
    m_panel.setStartTimer(SYMV1);
    m_panel.setFilingTimer(SYMV4);
}

// И ... щ: a flicker letter may be one that never stays.
std::string SymbolsGenerator::flickerLetter() {
    return ui::letterFromCode(200 + ui::floorToInt(50.0 * m_panel.draw()));
}

void SymbolsGenerator::SYMV1_Timer() {
    m_panel.flicker(flickerLetter(), SYMV1, SYMV2);
    SYMV3.setEnabled(true);
    stopTest();
}

void SymbolsGenerator::SYMV2_Timer() {
    m_panel.flicker(flickerLetter(), SYMV2, SYMV1);
    stopTest();
}

void SymbolsGenerator::SYMV3_Timer() {
    m_panel.pollSettle(SYMV3, 14, [this](int k) { settleSymbolCell(k); });
    stopTest();
}

// Final letters are И ... ж; the seventh is rounded down, so it is never ж.
void SymbolsGenerator::settleSymbolCell(int k) {
    const double scaled = 30.0 * m_panel.draw();
    const int code = 200 + (k == 7 ? ui::floorToInt(scaled) : ui::roundToInt(scaled));
    m_panel.cell(k).setText(ui::letterFromCode(code));
}

// Only equality stops a run: past a smaller length it goes on to the last cell and idles.
void SymbolsGenerator::stopTest() {
    if (m_panel.chosenLength() != m_panel.position()) return;
    SYMV1.setEnabled(false);
    SYMV2.setEnabled(false);
    SYMV3.setEnabled(false);
    m_panel.finishRun();
}

}  // namespace generators
