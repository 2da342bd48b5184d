// The hidden trigger of the main window: once armed, the first digits history cell takes
// typing and a one-second poll looks for the trigger word, asks for the pass phrase and
// shows the hidden message window.
#pragma once

#include <string>

#include "info/hidden_message_window.h"
#include "ui/form_instance.h"
#include "ui/text_box.h"
#include "ui/timer.h"
#include "ui/values.h"

namespace info {

// Compared whole, case included. They open an Easter egg and guard nothing.
inline const std::string kTriggerWord = "пастилка";
inline const std::string kPassPhrase = "сонная птица";

class HiddenTrigger {
public:
    // text1, poll, armed and pollTicks are the main window's: its first digits history
    // cell, its Timer5 and its two integers of the trigger.
    HiddenTrigger(ui::Services& services, ui::TextBox& text1, ui::Timer& poll, ui::Int16& armed,
                  ui::Int16& pollTicks);

    // The binary panel's "Удалить результат": with the trigger armed, the cell takes
    // typing and the poll runs (again).
    void startIfArmed();
    void Timer5_Timer();

    ui::FormInstance<HiddenMessageWindow>& window() { return m_window; }

private:
    void stopPoll();

    ui::TextBox& m_text1;
    ui::Timer& m_poll;
    ui::Int16& m_armed;
    ui::Int16& m_pollTicks;
    ui::Services& m_services;
    ui::FormInstance<HiddenMessageWindow> m_window;
};

}  // namespace info
