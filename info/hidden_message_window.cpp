// The hidden message window.
#include "hidden_message_window.h"

#include <initializer_list>

#include "ui/colors.h"

namespace info {
namespace {

// Added to the letter box's height on each tick of Timer1. The box starts 270 high, so the 211th
// tick is the first to pass kFullHeight: 270 + 211 * 20 = 4490.
constexpr double kGrowStep = 20;
// A threshold to pass, not the exact final height. With the box's top at 120, a height of 4490
// ends at 4610, inside the window's 5025.
constexpr double kFullHeight = 4485;

// Ends every line with CR LF, the last one too: {"a", "b"} gives "a\r\nb\r\n", and an empty list
// gives an empty string.
std::string joinLines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A signature line, pushed to the right by a run of blanks.
std::string signature(int blanks, const std::string& text) {
    // The count must not be negative: the cast would turn it into a huge size and the string
    // constructor would throw.
    return std::string(static_cast<std::size_t>(blanks), ' ') + text;
}

}  // namespace

// Adjacent literals join into one string without separators, so each piece keeps its own trailing
// blank to hold the words apart.
const std::string kGreeting =
    "Привет, Аня! Эту картинку с закатом я поставил в окошко специально для тебя, чтобы тебе "
    "было приятно на неё смотреть. Программа почти готова: осталось совсем немного доделать и "
    "проверить. А пока, пожалуйста, нажми кнопку и прочитай моё послание, оно ниже. Я очень "
    "надеюсь, что оно тебе понравится. Целую!";

// A comma ends a line of the letter; literals with no comma between them form one long line.
// Dropping a comma would silently merge two lines.
const std::string kLetter = joinLines({
    "Привет, Аня!",
    "Пишу тебе поздно вечером,",
    "за окном идёт снег,",
    "а в комнате тихо и тепло.",
    "Я долго думал,",
    "с чего начать это письмо,",
    "и решил начать просто:",
    "спасибо тебе за всё.",
    "За длинные прогулки,",
    "за смешные разговоры",
    "до самого утра,",
    "за чай с пастилой",
    "и за то, что ты рядом,",
    "даже когда далеко.",
    "Помнишь тот вечер,",
    "когда мы сидели у моря",
    "и считали корабли?",
    "Ты сказала тогда,",
    "что море похоже",
    "на сонную птицу:",
    "оно дышит тихо",
    "и ждёт рассвета.",
    "Я запомнил это",
    "и поэтому назвал",
    "свой пароль именно так.",
    "Эта программа —",
    "маленький секрет,",
    "спрятанный от всех,",
    "кроме тебя одной.",
    "Никто не догадается,",
    "какие кнопки нажать",
    "и какое слово набрать,",
    "а ты теперь знаешь.",
    "Пусть этот закат",
    "в окошке напоминает",
    "о нашем лете.",
    "Знаешь, когда я начинал писать эту программу, я и не думал, что она получится такой большой и "
    "пёстрой.",
    "Сначала это были просто цифры в клеточках, потом появились буквы, история, часы и даже окно с "
    "графиками.",
    "Я сидел над ней вечерами и выходными, исправлял ошибки, переделывал кнопки и снова исправлял "
    "ошибки.",
    "Иногда хотелось всё бросить, но я вспоминал, как ты смеялась над мигающими цифрами, и "
    "продолжал работу.",
    "Ты говорила, что такие программы нужны, чтобы загадывать числа и играть в лото с друзьями по "
    "вечерам.",
    "Может быть, кто-нибудь действительно будет ими пользоваться, а может быть, их увидим только "
    "мы с тобой.",
    "В любом случае я рад, что довёл дело почти до конца, и рад, что ты сейчас читаешь именно эти "
    "строчки.",
    "Мне очень хочется, чтобы в новом году у нас было больше времени на прогулки, море и долгие "
    "разговоры.",
    "Давай летом снова поедем на то же место, возьмём палатку, гитару и будем встречать рассветы "
    "на берегу.",
    "Я обещаю не брать с собой ноутбук и не говорить о программах хотя бы целую неделю, честное "
    "слово.",
    "А ещё я хочу научиться готовить твой любимый пирог с яблоками, так что готовься стать моим "
    "экзаменатором.",
    "Если тебе когда-нибудь станет грустно, открой эту программу, набери наше слово и прочитай "
    "письмо снова.",
    "Оно никуда не денется: я спрятал его здесь надёжно, и оно будет ждать тебя столько, сколько "
    "понадобится.",
    "Спасибо, что веришь в меня, даже когда я сам в себя не верю и сижу до ночи над очередной "
    "ошибкой.",
    "Ты самый лучший друг, какой только может быть, и я очень дорожу каждым днём, проведённым "
    "вместе с тобой.",
    "Обнимаю тебя крепко-крепко и жду нашей встречи, а пока закрывай окошко и ложись спать, уже "
    "поздно.",
    signature(160, "Pell"),
    signature(150, "\tZOR_Team"),
    signature(132, "pell@example.org, мессенджер 123-456-789"),
    signature(170, "2008 ГОД."),
});

// Members are built in the header's order. Timer1 comes last and starts disabled, so Text1 exists
// before a tick can use it.
HiddenMessageWindow::HiddenMessageWindow(ui::Services& services)
    : ui::Form(services, "Form6", "Привет!!Я рад что ты тут!!!", 6240, 5025),
      Image1(*this, "Image1", ":/assets/hello.jpg", {0, 0, 6240, 5025}),
      Command1(*this, "Command1", "Прочитать послание", {0, 3960, 1815, 1095}),
      Command3(*this, "Command3", "Закрыть окошечко", {1800, 3960, 2775, 1095}),
      Command2(*this, "Command2", "Закрыть программу", {4560, 3960, 1695, 1095}),
      Text1(*this, "Text1", {1320, 120, 3735, 270}),
      Timer1(*this, "Timer1", 5, false, [this] { Timer1_Timer(); }) {
    setBackColor(ui::kWhite);
    // The whole text is in place before the box is shown, so the growing box uncovers it and the
    // ticks change only the height.
    Text1.setText(kLetter);
    // Timer1_Timer also reads this hidden state to recognise its first tick.
    Text1.setVisible(false);
    Text1.setForeColor(ui::kWhite);
    Text1.setBackColor(ui::kBlack);
    Text1.setFont({9.75, true});
    for (ui::CommandButton* button : {&Command1, &Command3, &Command2}) {
        button->setFaceColor(ui::kGreen);
        button->setFont({13.5});
    }
    // Tab goes from Command1 to Command2 and then Command3, although Command3 stands between them
    // on screen.
    setTabOrder({&Command1, &Command2, &Command3, &Text1});
    Text1.setAccessibleName("Письмо");

    Command1.onClick([this] { Command1_Click(); });
    // Qualified because the constructor's parameter hides the member function services(), and the
    // lambda captures only this.
    Command2.onClick([this] { Form::services().endProgram(); });
    Command3.onClick([this] { hide(); });
}

// Nothing here shows the buttons again or shrinks the box, so the letter opens once in the life of
// a window object.
void HiddenMessageWindow::Command1_Click() {
    services().message(kGreeting);
    Command1.setVisible(false);
    Command2.setVisible(false);
    Command3.setVisible(false);
    Timer1.setEnabled(true);
}

void HiddenMessageWindow::Timer1_Timer() {
    // Read before setVisible(true); read after it, this would always be false and the letter would
    // never get the focus. Later ticks leave the focus where the user has put it.
    const bool appearing = !Text1.visible();
    Text1.setVisible(true);
    // The reader is taken to the letter as it appears; the buttons that had the keyboard
    // are gone.
    if (appearing) Text1.setFocus();
    Text1.setHeight(Text1.height() + kGrowStep);
    // Tested after the growth: at 4470 the timer runs on, and the next tick makes the height 4490
    // and stops it.
    if (Text1.height() > kFullHeight) Timer1.setEnabled(false);
}

}  // namespace info
