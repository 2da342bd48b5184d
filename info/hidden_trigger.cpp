// The hidden trigger's poll.
#include "hidden_trigger.h"

namespace info {

HiddenTrigger::HiddenTrigger(ui::Services& services, ui::TextBox& text1, ui::Timer& poll,
                             ui::Int16& armed, ui::Int16& pollTicks)
    : m_text1(text1),
      m_poll(poll),
      m_armed(armed),
      m_pollTicks(pollTicks),
      m_services(services),
      m_window([&services] { return std::make_unique<HiddenMessageWindow>(services); }) {}

void HiddenTrigger::startIfArmed() {
    if (m_armed != 1) return;
    m_text1.setLocked(false);
    m_poll.setEnabled(true);
}

// Ticks that come while the prompt is open are dropped by the runtime, so one prompt at a
// time; the count runs on every tick, also the one that stopped the poll.
void HiddenTrigger::Timer5_Timer() {
    bool answered = false;
    std::string answer;
    if (m_text1.text() == kTriggerWord) {
        answer = m_services.input("");
        answered = true;
        stopPoll();
    }
    if (answered && answer == kPassPhrase) {
        m_window.show();
        stopPoll();
    }
    m_pollTicks = ui::add(m_pollTicks, 1);
    if (m_pollTicks > 10) stopPoll();
}

void HiddenTrigger::stopPoll() {
    m_text1.setLocked(true);
    m_poll.setEnabled(false);
    m_pollTicks = 0;
    m_armed = 0;
}

}  // namespace info
