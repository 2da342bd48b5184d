// The main window.
#include "main_window.h"

#include <cmath>

#include "ui/colors.h"
#include "utilities/color_chooser.h"

namespace app {
namespace {

// How long after a full second the clock ticks: past it even if the timer fires a little
// early or the system clock is being slewed.
constexpr int kPastTheSecondMs = 5;

}  // namespace

MainWindow::MainWindow(ui::Services& services)
    : ui::Form(services, "Form1", "Генератор случайных чисел. Pell", 11190, 8250),
      Label6(*this, "Label6", "", {840, 0, 4095, 615}),
      Label7(*this, "Label7", "", {5520, 0, 5535, 615}),
      Line7(*this, "Line7", 0, 600, 11160, 600, ui::kRed),
      Line6(*this, "Line6", 0, 1080, 11280, 1080, ui::kRed),
      Line2(*this, "Line2", 0, 7680, 11160, 7680, ui::kRed),
      Line1_0(*this, "Line1(0)", 2640, 600, 2640, 7680, ui::kRed),
      Line1_4(*this, "Line1(4)", 5400, 0, 5400, 7680, ui::kRed),
      Line3(*this, "Line3", 8400, 600, 8400, 7680, ui::kRed),
      Line4(*this, "Line4", 5400, 7680, 5400, 8280, ui::kRed),
      Line5(*this, "Line5", 8400, 7680, 8400, 8280, ui::kRed),
      Label3(*this, "Label3", kContactAddress, {480, 7800, 4455, 615}),
      Label4(*this, "Label4", "Мессенджер: 123-456-789", {5880, 7800, 2535, 495}),
      Label5(*this, "Label5", "pell@example.org", {8520, 7800, 3015, 615}),
      Timer4(*this, "Timer4", 1000, true, [this] { Timer4_Timer(); }),
      Timer5(*this, "Timer5", 1000, false, [this] { m_hiddenTrigger.Timer5_Timer(); }),
      m_digits(*this, generators::PanelLayout::digits(), digitsPos, digitsHistoryCount),
      m_symbols(*this, generators::PanelLayout::symbols(), symbolsPos, symbolsHistoryCount),
      m_mixed(*this, generators::PanelLayout::mixed(), mixedPos, mixedHistoryCount),
      m_binary(*this, generators::PanelLayout::binary(), binaryPos, binaryHistoryCount),
      m_digitsGenerator(*this, m_digits),
      m_symbolsGenerator(*this, m_symbols),
      m_mixedGenerator(*this, m_mixed),
      m_binaryGenerator(*this, m_binary),
      программа(*this, "программа(2)", "О программе", disarming([this] { m_aboutWindow.show(); })),
      график(*this, "график(3)", "Генератор случайных графиков",
             disarming([this] { m_graph.open(); })),
      Полезности(*this, "Полезности", "Полезности"),
      CD(Полезности, "CD", "Открыть/Закрыть ваш CD-ROM",
         disarming([this] { m_cdWindow.show().sayWhatItIs(); })),
      OFF(Полезности, "OFF", "Выключить компьютер", disarming([this] { m_power.OFF_Click(); })),
      OFF_on(Полезности, "OFF_on", "Перезагрузить компьютер",
             disarming([this] { m_power.OFF_on_Click(); })),
      Цвет(*this, "Цвет", "Выбрать Цвет", disarming([this] { Цвет_Click(); })),
      Инструкция(*this, "Инструкция", "Как пользоваться программой?",
                 disarming([this] { Инструкция_Click(); })),
      CommonDialog1(*this, "CommonDialog1"),
      m_graph(services),
      m_cdWindow([&services] { return std::make_unique<utilities::CdWindow>(services); }),
      m_power(*this),
      m_aboutWindow([&services] { return std::make_unique<info::AboutWindow>(services); }),
      m_hiddenTrigger(services, m_digits.slot(1), Timer5, hiddenTriggerArmed, hiddenPollTicks) {
    setIcon(":/assets/icons");
    setPicture(":/assets/background.jpg");

    for (ui::Label* clock : {&Label6, &Label7}) {
        clock->setForeColor(ui::kRed);
        clock->setFont({18, true});
        clock->onClick(disarming([] {}));
    }
    keepBackgroundUnder(Label6);  // the time, drawn again every second
    for (ui::Label* contact : {&Label3, &Label4, &Label5}) {
        contact->setForeColor(ui::kYellow);
        contact->setFont({9.75, true});
    }
    Label6.setAccessibleValueName("Часы");
    Label6.setAccessibleDescription("Текущее время; изредка на несколько секунд адрес сайта");
    Label7.setAccessibleValueName("День недели");
    // What the strip shows, said with what it is; the messenger's label says so itself.
    Label3.setAccessibleValueName("Сайт программы");
    Label5.setAccessibleValueName("Почта");

    wirePanel(m_digits);
    wirePanel(m_symbols);
    wirePanel(m_mixed);
    wirePanel(m_binary);
    // The keyboard starts where a run starts: the first panel's length.
    m_digits.countList().setFocus();
    // The two buttons of the hidden trigger: the digits panel's clear history arms it,
    // the binary panel's clear result reads it.
    m_digits.clearHistoryButton().onClick([this] {
        m_digits.clearHistory();
        hiddenTriggerArmed = 1;
    });
    m_binary.clearResultButton().onClick([this] {
        m_binary.clearResult();
        m_hiddenTrigger.startIfArmed();
    });
}

std::function<void()> MainWindow::disarming(std::function<void()> handler) {
    return [this, handler = std::move(handler)] {
        handler();
        hiddenTriggerArmed = 0;
    };
}

void MainWindow::wirePanel(generators::Panel& panel) {
    panel.generateButton().onClick(disarming([&panel] { panel.generate(); }));
    panel.clearResultButton().onClick(disarming([&panel] { panel.clearResult(); }));
    panel.clearHistoryButton().onClick(disarming([&panel] { panel.clearHistory(); }));
}

void MainWindow::load() {
    digitsPos = symbolsPos = mixedPos = binaryPos = 0;
    digitsHistoryCount = symbolsHistoryCount = mixedHistoryCount = binaryHistoryCount = 0;
    hiddenTriggerArmed = hiddenPollTicks = 0;
    m_weekdayShown = services().clock().dayNumber();
    Label7.setCaption(services().clock().weekdayName());
    Label6.setCaption(services().clock().timeText());
}

void MainWindow::unload() {
    services().endProgram();
}

// Every tick restarts the countdown. Restarted from the moment the tick happens to run, the
// clock would drift by the time each tick comes late and, every half hour or so, skip a
// second; restarted towards just past the next full second, it shows every second once.
void MainWindow::Timer4_Timer() {
    const double intoSecond = std::fmod(services().clock().secondsOfDay(), 1.0);
    Timer4.setInterval(1000, static_cast<int>(1000 * (1 - intoSecond)) + kPastTheSecondMs);
    Label6.setCaption(services().clock().timeText());
    // A run past midnight shows the new day's name.
    if (services().clock().dayNumber() != m_weekdayShown) {
        m_weekdayShown = services().clock().dayNumber();
        Label7.setCaption(services().clock().weekdayName());
    }
    if (ui::toSingle(50.0 * services().draw()) > 48) {
        showContactAddress();
        Timer4.setInterval(9999);
    }
}

void MainWindow::showContactAddress() {
    Label6.setCaption(kContactAddress);
}

// Once cleared, the background picture stays away for the rest of the run.
void MainWindow::Цвет_Click() {
    if (!utilities::confirmColorChange(CommonDialog1)) return;
    clearPicture();
    setBackColor(CommonDialog1.color());
}

void MainWindow::Инструкция_Click() {
    services().message("Откройте Readme и прочитайте написанное", "Программа");
}

}  // namespace app
