// The "Wait" splash.
#include "wait_splash.h"

#include "ui/colors.h"

namespace graph {

WaitSplash::WaitSplash(ui::Services& services, ui::FormInstance<GraphWindow>& graphWindow)
    : ui::Form(services, "Form3", "Form3", 5160, 3045),
      m_graphWindow(graphWindow),
      Image1(*this, "Image1", ":/assets/splash.jpg", {0, 0, 5160, 3120}),
      Label5(*this, "Label5", "2008 Year", {840, 120, 3735, 615}),
      Label1(*this, "Label1", "Wait", {1440, 840, 1815, 855}),
      Label2_0(*this, "Label2(0)", "ZOR_Цифровые технологии", {0, 1920, 2295, 1095}),
      Label3_0(*this, "Label3(0)", "The programmer By", {2400, 1920, 2415, 735}),
      Label4_0(*this, "Label4(0)", "        PELL", {2280, 2400, 2055, 495}),
      Timer1(*this, "Timer1", 100, true, [this] { Timer1_Timer(); }) {
    // Only shown and hidden: closing it mid-way would leave the graph window marked open
    // but never shown.
    setClosable(false);
    setAccessibleName("Подождите: открывается генератор графиков");
    setBackColor(ui::kWhite);
    Label5.setForeColor(ui::kGreen);
    Label5.setFont({24, true});
    Label1.setForeColor(ui::kRed);
    Label1.setFont({36, true});
    Label2_0.setForeColor(ui::kCyan);
    for (ui::Label* credit : {&Label3_0, &Label4_0}) credit->setForeColor(ui::kYellow);
    for (ui::Label* credit : {&Label2_0, &Label3_0, &Label4_0}) credit->setFont({13.5});
    // The credits say what they show, without the blanks that place them.
    Label4_0.setAccessibleName("PELL");
}

void WaitSplash::Timer1_Timer() {
    Label1.setVisible(!Label1.visible());
    splashTicks = ui::add(splashTicks, 1);
    if (splashTicks > 8) {
        m_graphWindow.show();
        Timer1.setEnabled(false);
        hide();
        splashTicks = 0;
    }
    m_graphWindow.get().markOpen();
}

}  // namespace graph
