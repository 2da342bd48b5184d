// The CD door window: two buttons that send the media control commands opening or
// closing the door of drive F, and a label that says what was asked for.
#pragma once

#include <string>

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"

namespace utilities {

inline const std::string kCdSiteAddress = "www.example.com";

class CdWindow : public ui::Form {
public:
    explicit CdWindow(ui::Services& services);

    // Shown each time it is chosen: a screen reader hears what it asks and where it stands.
    void sayWhatItIs();

private:
    void Command1_Click();
    void Command2_Click();
    // The open command, then the door command; their results are not examined.
    void sendDoorCommands(const std::string& door);

    ui::Image Image1;
    ui::Label Label1;
    ui::Label Label2;
    ui::CommandButton Command1;
    ui::CommandButton Command2;
    ui::Label Label3;
};

}  // namespace utilities
