// The main window: clock and weekday, the red lines, the contact strip, the four
// generator panels, the menu and the ten integers that the panels keep here.
#pragma once

#include <functional>

#include "generators/binary_generator.h"
#include "generators/digits_generator.h"
#include "generators/mixed_generator.h"
#include "generators/panel.h"
#include "generators/symbols_generator.h"
#include "graph/graph_opener.h"
#include "info/about_window.h"
#include "info/hidden_trigger.h"
#include "ui/color_dialog.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/line.h"
#include "ui/menu_item.h"
#include "ui/timer.h"
#include "ui/values.h"
#include "utilities/cd_window.h"
#include "utilities/power_requests.h"

namespace app {

inline const std::string kContactAddress = "www.example.com";

// Members are built in the order declared here, so m_hiddenTrigger stands after the digits panel,
// Timer5 and the two integers its constructor takes, and the menu Полезности stands before the
// items created inside it.
class MainWindow : public ui::Form {
public:
    explicit MainWindow(ui::Services& services);

    graph::GraphOpener& graph() { return m_graph; }
    ui::FormInstance<utilities::CdWindow>& cdWindow() { return m_cdWindow; }
    ui::FormInstance<info::AboutWindow>& aboutWindow() { return m_aboutWindow; }
    ui::FormInstance<info::HiddenMessageWindow>& hiddenMessageWindow() {
        return m_hiddenTrigger.window();
    }

    void load() override;
    void unload() override;

    // The window's integers, all 0 at load.
    ui::Int16 digitsPos = 0, symbolsPos = 0, mixedPos = 0, binaryPos = 0;
    ui::Int16 digitsHistoryCount = 0, symbolsHistoryCount = 0, mixedHistoryCount = 0,
              binaryHistoryCount = 0;
    // Set to 1 by the digits panel's clear history button and back to 0 by handlers wrapped in
    // disarming().
    ui::Int16 hiddenTriggerArmed = 0;
    ui::Int16 hiddenPollTicks = 0;

private:
    // Every click handler of the window disarms the hidden trigger after its own work.
    std::function<void()> disarming(std::function<void()> handler);
    // Runs for all four panels before the constructor gives two of these buttons their own
    // hidden-trigger handlers.
    void wirePanel(generators::Panel& panel);
    // A tick 0.25 s into a second asks for the next one after 750 + 5 = 755 ms. A draw of 0.97
    // gives 48.5, which is over 48, so the address replaces the time and the interval becomes 9999
    // ms.
    void Timer4_Timer();
    void showContactAddress();
    void Цвет_Click();
    void Инструкция_Click();

    ui::Label Label6;
    ui::Label Label7;
    ui::Line Line7, Line6, Line2, Line1_0, Line1_4, Line3, Line4, Line5;
    ui::Label Label3;
    ui::Label Label4;
    ui::Label Label5;
    ui::Timer Timer4;
    ui::Timer Timer5;

    generators::Panel m_digits;
    generators::Panel m_symbols;
    generators::Panel m_mixed;
    generators::Panel m_binary;
    generators::DigitsGenerator m_digitsGenerator;
    generators::SymbolsGenerator m_symbolsGenerator;
    generators::MixedGenerator m_mixedGenerator;
    generators::BinaryGenerator m_binaryGenerator;

    ui::MenuItem программа;
    ui::MenuItem график;
    ui::Menu Полезности;
    ui::MenuItem CD;
    ui::MenuItem OFF;
    ui::MenuItem OFF_on;
    ui::MenuItem Цвет;
    ui::MenuItem Инструкция;
    ui::ColorDialog CommonDialog1;

    graph::GraphOpener m_graph;
    ui::FormInstance<utilities::CdWindow> m_cdWindow;
    utilities::PowerRequests m_power;
    ui::FormInstance<info::AboutWindow> m_aboutWindow;
    info::HiddenTrigger m_hiddenTrigger;

    // The day number behind the name in Label7, not a weekday index; Timer4_Timer() renews the
    // name only when the clock's day number differs from it.
    long long m_weekdayShown = 0;
};

}  // namespace app
