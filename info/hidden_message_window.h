// The hidden message window: a greeting and a long letter behind a picture, reached only
// through the hidden trigger of the main window.
#pragma once

#include <string>

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/multi_line_text_box.h"
#include "ui/timer.h"

namespace info {

extern const std::string kGreeting;
// Lines ended by CR LF, as the letter box holds them.
extern const std::string kLetter;

class HiddenMessageWindow : public ui::Form {
public:
    explicit HiddenMessageWindow(ui::Services& services);

private:
    void Command1_Click();
    void Timer1_Timer();

    ui::Image Image1;
    ui::CommandButton Command1;
    ui::CommandButton Command3;
    ui::CommandButton Command2;
    // After the buttons: the letter grows over their place, and Tab reaches it last.
    ui::MultiLineTextBox Text1;
    ui::Timer Timer1;
};

}  // namespace info
