// The CD door window.
#include "cd_window.h"

#include "ui/colors.h"

namespace utilities {
namespace {

// Builds the window from fixed positions and captions, then ties the two buttons to handlers that
// work alike. Each passes a door word to sendDoorCommands, which sends two text commands to the
// media service, then puts the request in Label2 and announces it. Label2 is thus the window's
// only record of the last request, and sayWhatItIs reads it back.
constexpr const char* kCondensedFace = "Liberation Sans Narrow";

}  // namespace

CdWindow::CdWindow(ui::Services& services)
    : ui::Form(services, "Form5", "Открывалка вашего CD-ROM", 6105, 4080),
      Image1(*this, "Image1", ":/assets/cd.jpg", {0, 0, 6105, 4080}),
      Label1(*this, "Label1", "Имя вашего CD-ROM должно быть F !", {240, 0, 4935, 855}),
      Label2(*this, "Label2", "Нет задания", {1680, 360, 2535, 975}),
      Command1(*this, "Command1", "Открыть", {480, 2160, 1455, 855}),
      Command2(*this, "Command2", "Закрыть", {3960, 2160, 1455, 855}),
      Label3(*this, "Label3", kCdSiteAddress, {960, 3120, 4215, 855}) {
    Label1.setForeColor(ui::kRed);
    Label1.setFont({12, true});
    Label2.setForeColor(ui::kGreen);
    Label2.setFont({13.5, true});
    Command1.setFaceColor(ui::kCyan);
    Command1.setFont({12});
    Command2.setFaceColor(ui::kOlive);
    Command2.setFont({13.5});
    Label3.setForeColor(ui::kRed);
    Label3.setFont({21.75, true, kCondensedFace});
    setTabOrder({&Label1, &Command1, &Label2, &Command2, &Label3});
    Label2.setAccessibleValueName("Состояние");
    // Heard without the picture, a bare «Закрыть» sounds like closing the window.
    Command1.setAccessibleName("Открыть лоток дисковода F");
    Command2.setAccessibleName("Закрыть лоток дисковода F");
    Label3.setAccessibleValueName("Сайт");

    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
}

// With "Open" the two texts are "Open f:/: Alias vvf:/ Type CDAudio" and "Set vvf:/ Door Open".
// The second names the drive by the alias that the first defines, so their order matters; each
// click sends both.
void CdWindow::sendDoorCommands(const std::string& door) {
    const std::string drive = "f:/";
    const std::string alias = "vv" + drive;
    services().media().send("Open " + drive + ": Alias " + alias + " Type CDAudio");
    services().media().send("Set " + alias + " Door " + door);
}

void CdWindow::sayWhatItIs() {
    // Before the first click the second part is «Нет задания»; afterwards it is the caption left
    // by the last button pressed.
    announce(Label1.caption() + " " + Label2.caption());
}

void CdWindow::Command1_Click() {
    sendDoorCommands("Open");
    Label2.setCaption("Открыть CD-ROM");
    announce(Label2.caption());
}

void CdWindow::Command2_Click() {
    sendDoorCommands("Closed");
    Label2.setCaption("Закрыть CD-ROM");
    announce(Label2.caption());
}

}  // namespace utilities
