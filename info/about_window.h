// The About window: two greeting boxes at creation, then credits over a picture and a
// button not to be pressed; pressed, the credits shrink away, a black box grows in the
// button's place and fills with a letter to the program's users.
#pragma once

#include <string>

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/line.h"
#include "ui/multi_line_text_box.h"
#include "ui/timer.h"

namespace info {

extern const std::string kAuthorGreeting;
extern const std::string kSiteGreeting;
extern const std::string kUsersLetter;

class AboutWindow : public ui::Form {
public:
    explicit AboutWindow(ui::Services& services);

    // The two greetings, on every creation.
    void load() override;

private:
    void Command1_Click();
    // One tick of a credit's shrinking; true once the label cannot shrink any further,
    // when the timer has switched itself off.
    bool shrink(ui::Label& label, ui::Timer& timer);
    void revealLetter();
    void Timer5_Timer();
    void Timer6_Timer();

    ui::Image Image1;
    ui::Label Label5;
    ui::Line Line1;
    ui::MultiLineTextBox Text1;
    ui::CommandButton Command1;
    ui::Label Label1;
    ui::Label Label6;
    ui::Label Label4;
    ui::Timer Timer1;
    ui::Timer Timer2;
    ui::Timer Timer3;
    ui::Timer Timer4;
    ui::Timer Timer5;
    ui::Timer Timer6;
};

}  // namespace info
