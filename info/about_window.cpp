// The About window.
#include "about_window.h"

#include "ui/colors.h"
#include "ui/runtime_error.h"

namespace info {
namespace {

constexpr double kShrinkStep = 20;
constexpr double kGrowStep = 20;
constexpr double kFullHeight = 2175;

}  // namespace

const std::string kAuthorGreeting = "Автор программы Pell.Связь: pell@example.org; 123-456-789";
const std::string kSiteGreeting = "Посетите сайт моего создателя! www.example.com  ";
// One paragraph, no line breaks: the box wraps it.
const std::string kUsersLetter =
    "Дорогой пользователь! Если ты всё-таки нажал на кнопку, которую просили не нажимать, "
    "значит, этот раздел сделан именно для тебя. Программу написал PELL, а в жизни просто "
    "Павел: я собрал её в свободные от работы вечера, чтобы случайные числа и буквы было удобно "
    "смотреть и переписывать. Пиши мне на pell@example.org или на запасной адрес "
    "pavel@example.com, а в мессенджере ищи номер 123-456-789. Если найдёшь в программе ошибку и "
    "сумеешь её исправить, пришли исправление и попроси указать тебя соавтором: я с радостью "
    "впишу твоё имя рядом со своим. Спасибо, что заглянул, и удачи тебе!";

AboutWindow::AboutWindow(ui::Services& services)
    : ui::Form(services, "Form4", "Информация о данной программе", 5535, 3495),
      Image1(*this, "Image1", ":/assets/about.jpg", {0, 0, 5535, 3495}),
      Label5(*this, "Label5", "        2008 Year", {0, 0, 4335, 855}),
      Line1(*this, "Line1", 0, 840, 5520, 840, ui::kRed),
      Text1(*this, "Text1", {480, 840, 4695, 300}),
      Command1(*this, "Command1", "Не нажимать!!", {240, 960, 1695, 1095}),
      Label1(*this, "Label1", "ZOR_Цифровые технологии", {120, 2400, 2295, 975}),
      Label6(*this, "Label6", "The programmer By", {2640, 2400, 2415, 615}),
      Label4(*this, "Label4", " PELL", {3240, 2760, 1335, 495}),
      Timer1(*this, "Timer1", 5, false,
             [this] {
                 if (shrink(Label5, Timer1)) revealLetter();
             }),
      Timer2(*this, "Timer2", 5, false, [this] { shrink(Label4, Timer2); }),
      Timer3(*this, "Timer3", 5, false, [this] { shrink(Label6, Timer3); }),
      Timer4(*this, "Timer4", 5, false, [this] { shrink(Label1, Timer4); }),
      Timer5(*this, "Timer5", 5, false, [this] { Timer5_Timer(); }),
      Timer6(*this, "Timer6", 2000, false, [this] { Timer6_Timer(); }) {
    Label5.setForeColor(ui::kGreen);
    // Narrowed, so that the year keeps its line in the face that stands in for this one.
    Label5.setFont({36, true, "Pristina", 85});
    Text1.setVisible(false);
    Text1.setLocked(true);
    Text1.setForeColor(ui::kWhite);
    Text1.setBackColor(ui::kBlack);
    Text1.setFont({9.75});
    Command1.setFaceColor(ui::kPink);
    Command1.setFont({12, true});
    Label1.setForeColor(ui::kRed);
    Label1.setFont({12, true});
    Label6.setForeColor(ui::kYellow);
    Label6.setFont({12, true});
    Label4.setForeColor(ui::kYellow);
    Label4.setFont({13.5});

    // The credits say what they show, without the blanks that place them.
    Label5.setAccessibleName("2008 Year");
    Label4.setAccessibleName("PELL");
    Text1.setAccessibleName("Письмо пользователям");

    Command1.onClick([this] { Command1_Click(); });
}

void AboutWindow::load() {
    services().message(kAuthorGreeting, "Информация");
    services().message(kSiteGreeting, "Программа");
}

void AboutWindow::Command1_Click() {
    Timer1.setEnabled(true);
    Timer2.setEnabled(true);
    Timer3.setEnabled(true);
    Timer4.setEnabled(true);
}

// The width is read back on every tick; a write below zero is refused by the runtime and
// ends the shrinking, so the label stays at its last width.
bool AboutWindow::shrink(ui::Label& label, ui::Timer& timer) {
    try {
        label.setWidth(label.width() - kShrinkStep);
        return false;
    } catch (const ui::RuntimeError& error) {
        if (error.code() != ui::RuntimeError::invalidPropertyValue().code()) throw;
        timer.setEnabled(false);
        return true;
    }
}

void AboutWindow::revealLetter() {
    Command1.setVisible(false);
    Text1.setVisible(true);
    Timer5.setEnabled(true);
}

void AboutWindow::Timer5_Timer() {
    Text1.setHeight(Text1.height() + kGrowStep);
    if (Text1.height() > kFullHeight) {
        Timer5.setEnabled(false);
        Timer6.setEnabled(true);
        Line1.setVisible(false);
    }
}

void AboutWindow::Timer6_Timer() {
    Text1.setText(kUsersLetter);
    Timer6.setEnabled(false);
    // The reader is taken to the letter, its caret at its start, and told its first line
    // whole: a screen reader hears of the text before the focus and would say nothing of it,
    // and the first Down reads the second line.
    Text1.setFocus();
    announce("Письмо пользователям: " + Text1.firstLine());
}

}  // namespace info
