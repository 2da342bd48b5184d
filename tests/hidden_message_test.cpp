// The hidden trigger and the hidden message window: arming, the poll with its prompt and
// count, and the window's greeting, growing letter and buttons.
#include <QtTest>

#include "tests/support/main_window_bench.h"
#include "ui/command_button.h"
#include "ui/image.h"
#include "ui/multi_line_text_box.h"
#include "ui/text_box.h"

using testing::MainWindowBench;

namespace {

const char* kButtons[] = {"Command1", "Command2", "Command3"};

info::HiddenMessageWindow& messageWindow(MainWindowBench& bench) {
    return bench.window().hiddenMessageWindow().get();
}
ui::MultiLineTextBox& letterBox(info::HiddenMessageWindow& w) {
    return w.control<ui::MultiLineTextBox>("Text1");
}
bool pollRunning(MainWindowBench& bench) {
    return bench.timerOn("Timer5");
}

// Arms the trigger, starts the poll and types the word into the first history cell.
void startPoll(MainWindowBench& bench, const QString& typed = {}) {
    bench.click("Command4");
    bench.click("Command7");
    bench.type("Text1", typed);
}

// The poll stopped: the cell locked again, the flag down.
void checkStopped(MainWindowBench& bench, int ticks) {
    QVERIFY(!pollRunning(bench));
    QVERIFY(bench.locked("Text1"));
    QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(0));
    QCOMPARE(bench.window().hiddenPollTicks, ui::Int16(ticks));
}

// Through the trigger word and the pass phrase to the window.
info::HiddenMessageWindow& openWindow(MainWindowBench& bench) {
    startPoll(bench, "пастилка");
    bench.boxes().typeInput("сонная птица");
    bench.advance(1000);
    return messageWindow(bench);
}

}  // namespace

class HiddenMessageTest : public QObject {
    Q_OBJECT

private slots:
    // Whether a sequence of clicks ends with the cell writable and the poll running.
    void arming_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("armed");
        QTest::newRow("clear history, clear binary result")
            << QStringList{"Command4", "Command7"} << true;
        QTest::newRow("binary result alone") << QStringList{"Command7"} << false;
        QTest::newRow("a menu item between")
            << QStringList{"Command4", "Инструкция", "Command7"} << false;
        QTest::newRow("the clock between")
            << QStringList{"Command4", "Label6", "Command7"} << false;
        QTest::newRow("the weekday between")
            << QStringList{"Command4", "Label7", "Command7"} << false;
        QTest::newRow("another button between")
            << QStringList{"Command4", "Command3", "Command7"} << false;
        QTest::newRow("the binary history between")
            << QStringList{"Command4", "Command9", "Command7"} << false;
        QTest::newRow("a contact label between")
            << QStringList{"Command4", "Label3", "Command7"} << true;
        QTest::newRow("the binary result twice")
            << QStringList{"Command4", "Command7", "Command7"} << true;
        QTest::newRow("the wrong order") << QStringList{"Command7", "Command4"} << false;
    }
    void arming() {
        QFETCH(QStringList, clicks);
        QFETCH(bool, armed);
        MainWindowBench bench;
        for (const QString& name : clicks) bench.click(name.toStdString());
        QCOMPARE(!bench.locked("Text1"), armed);
        QCOMPARE(pollRunning(bench), armed);
        bench.type("Text1", "abc");
        QCOMPARE(bench.text("Text1"), std::string(armed ? "abc" : ""));
    }

    // Without the word the poll gives ten ticks, one a second, and stops at the eleventh.
    void pollRunsOut() {
        MainWindowBench bench;
        startPoll(bench);
        bench.advance(1000);
        QCOMPARE(bench.window().hiddenPollTicks, ui::Int16(1));
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(1));
        bench.advance(9999);
        QVERIFY(pollRunning(bench));
        QCOMPARE(bench.window().hiddenPollTicks, ui::Int16(10));
        bench.advance(1);
        checkStopped(bench, 0);
        QVERIFY(bench.boxes().shown.empty());
    }

    // Only the exact word, whole, opens the prompt.
    void triggerWord_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("prompt");
        QTest::newRow("the word") << "пастилка" << true;
        QTest::newRow("capital") << "Пастилка" << false;
        QTest::newRow("all capitals") << "ПАСТИЛКА" << false;
        QTest::newRow("leading blank") << " пастилка" << false;
        QTest::newRow("trailing blank") << "пастилка " << false;
        QTest::newRow("in a longer text") << "пастилкапастилка" << false;
        QTest::newRow("part of it") << "пастил" << false;
    }
    void triggerWord() {
        QFETCH(QString, typed);
        QFETCH(bool, prompt);
        MainWindowBench bench;
        startPoll(bench, typed);
        if (prompt) bench.boxes().typeInput("");
        bench.advance(11000);
        QCOMPARE(bench.boxes().shown.size(), std::size_t(prompt ? 1 : 0));
        checkStopped(bench, prompt ? 1 : 0);
        QCOMPARE(bench.text("Text1"), typed.toStdString());  // the cell keeps what it holds
        QVERIFY(!bench.window().hiddenMessageWindow().exists());
    }

    // A line break in the cell is not the word either.
    void triggerWithLineBreak() {
        MainWindowBench bench;
        startPoll(bench);
        bench.window().control<ui::TextBox>("Text1").setText("пастилка\r\n");
        bench.advance(11000);
        QVERIFY(bench.boxes().shown.empty());
        checkStopped(bench, 0);
    }

    // The prompt comes at the first tick that finds the word; any answer stops the poll,
    // and the count, run in the same tick, rests at 1.
    void passPhrase_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << "сонная птица" << true;
        QTest::newRow("wrong") << "сонная птичка" << false;
        QTest::newRow("other case") << "Сонная птица" << false;
        QTest::newRow("two blanks") << "сонная  птица" << false;
        QTest::newRow("empty or cancelled") << "" << false;
    }
    void passPhrase() {
        QFETCH(QString, answer);
        QFETCH(bool, opens);
        MainWindowBench bench;
        startPoll(bench);
        bench.advance(3000);
        bench.type("Text1", "пастилка");
        bench.boxes().typeInput(answer.toStdString());
        bench.advance(999);
        QVERIFY(bench.boxes().shown.empty());
        bench.advance(1);
        const auto& shown = bench.boxes().shown;
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].kind, std::string("input"));
        QCOMPARE(shown[0].text, std::string());
        QCOMPARE(shown[0].title, ui::kApplicationTitle);
        checkStopped(bench, 1);
        QCOMPARE(bench.window().hiddenMessageWindow().exists(), opens);
        if (opens) QVERIFY(messageWindow(bench).isVisible());
        bench.advance(20000);  // nothing more
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
    }

    // While the prompt is open the poll's ticks are dropped: one prompt only, and the poll
    // stops when it returns.
    void ticksBehindThePrompt() {
        MainWindowBench bench;
        startPoll(bench, "пастилка");
        bench.boxes().typeInput("сонная птица", 15000);
        bench.advance(1000);
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
        QVERIFY(messageWindow(bench).isVisible());
        checkStopped(bench, 1);
    }

    // The next poll starts from the count the last prompt left: it gives one tick less.
    void countAfterAPrompt() {
        MainWindowBench bench;
        startPoll(bench, "пастилка");
        bench.boxes().typeInput("нет");
        bench.advance(1000);
        checkStopped(bench, 1);
        bench.window().control<ui::TextBox>("Text1").setText("");
        bench.click("Command4");
        bench.click("Command7");
        bench.advance(9999);
        QVERIFY(pollRunning(bench));
        QCOMPARE(bench.window().hiddenPollTicks, ui::Int16(10));
        bench.advance(1);
        checkStopped(bench, 0);
    }

    void windowLayout() {
        MainWindowBench bench;
        info::HiddenMessageWindow& w = openWindow(bench);
        QCOMPARE(w.caption(), std::string("Привет!!Я рад что ты тут!!!"));
        QCOMPARE(w.surface()->size(), QSize(416, 335));  // 6240 x 5025 twips
        QCOMPARE(w.backColor(), ui::rgb(255, 255, 255));
        const auto& picture = w.control<ui::Image>("Image1");
        QCOMPARE(QRectF(picture.left(), picture.top(), picture.width(), picture.height()),
                 QRectF(0, 0, 6240, 5025));
        const std::pair<const char*, QRectF> buttons[] = {{"Command1", {0, 3960, 1815, 1095}},
                                                          {"Command3", {1800, 3960, 2775, 1095}},
                                                          {"Command2", {4560, 3960, 1695, 1095}}};
        const char* captions[] = {"Прочитать послание", "Закрыть окошечко", "Закрыть программу"};
        for (int k = 0; k < 3; ++k) {
            const auto& button = w.control<ui::CommandButton>(buttons[k].first);
            QCOMPARE(button.caption(), std::string(captions[k]));
            QCOMPARE(QRectF(button.left(), button.top(), button.width(), button.height()),
                     buttons[k].second);
            QVERIFY(button.visible());
            QCOMPARE(button.widget()->palette().color(QPalette::Button), QColor(Qt::green));
            QCOMPARE(button.widget()->font().pixelSize(), 18);
        }
        ui::MultiLineTextBox& box = letterBox(w);
        QVERIFY(!box.visible());
        QVERIFY(!box.locked());
        QCOMPARE(QRectF(box.left(), box.top(), box.width(), box.height()),
                 QRectF(1320, 120, 3735, 270));
        QCOMPARE(box.widget()->font().pixelSize(), 13);  // 9.75 pt
        QVERIFY(box.widget()->font().bold());
        QCOMPARE(box.widget()->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(box.widget()->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(box.text(), info::kLetter);
        // Tab order: the three buttons, then the letter.
        QCOMPARE(w.findControl("Command1")->widget()->nextInFocusChain(),
                 w.findControl("Command2")->widget());
        QCOMPARE(w.findControl("Command2")->widget()->nextInFocusChain(),
                 w.findControl("Command3")->widget());
        QCOMPARE(w.findControl("Command3")->widget()->nextInFocusChain(), box.widget());
    }

    // Our letter's shape: 56 lines ended by CR LF, 36 short ones, 16 long ones, and four
    // signature lines pushed to the right, one of them with a tab.
    void theLetter() {
        const QString letter = QString::fromStdString(info::kLetter);
        QVERIFY(qAbs(letter.size() - 3070) <= 30);
        QVERIFY(letter.endsWith("\r\n"));
        QStringList lines = letter.split("\r\n");
        lines.removeLast();
        QCOMPARE(lines.size(), 56);
        for (int k = 0; k < 36; ++k)
            QVERIFY2(lines[k].size() >= 12 && lines[k].size() <= 27, qPrintable(lines[k]));
        for (int k = 36; k < 52; ++k)
            QVERIFY2(lines[k].size() >= 95 && lines[k].size() <= 116, qPrintable(lines[k]));
        int tabs = 0;
        for (int k = 52; k < 56; ++k) {
            QVERIFY(lines[k].startsWith(QString(100, ' ')));
            tabs += lines[k].count('\t');
        }
        QCOMPARE(tabs, 1);
        QVERIFY(lines[52].trimmed() == "Pell");
        QVERIFY(lines[55].trimmed() == "2008 ГОД.");
        QVERIFY(!letter.contains('\n' + QString("\n")));
        QCOMPARE(QString::fromStdString(info::kGreeting).size(), 304);
    }

    // The greeting, then the buttons go and the letter grows over their place: 211 ticks to
    // 4490 twips. The letter stays editable.
    void readingTheMessage() {
        MainWindowBench bench;
        info::HiddenMessageWindow& w = openWindow(bench);
        bench.click(w, "Command1");
        const auto& greeting = bench.boxes().shown.back();
        QCOMPARE(greeting.kind, std::string("message"));
        QCOMPARE(greeting.text, info::kGreeting);
        QCOMPARE(greeting.title, ui::kApplicationTitle);
        QCOMPARE(greeting.buttons, ui::Buttons::Ok);
        QCOMPARE(greeting.icon, ui::Icon::None);
        for (const char* button : kButtons)
            QVERIFY(!w.control<ui::CommandButton>(button).visible());
        QVERIFY(!letterBox(w).visible());
        for (int tick = 1; tick <= 211; ++tick) {
            bench.advance(5);
            QVERIFY(letterBox(w).visible());
            QCOMPARE(w.window()->focusWidget(), letterBox(w).widget());  // taken to the letter
            QCOMPARE(letterBox(w).height(), 270.0 + 20 * tick);
            QCOMPARE(bench.timerOn(w, "Timer1"), tick < 211);
        }
        QCOMPARE(letterBox(w).height(), 4490.0);
        bench.type(w, "Text1", "Спасибо!");
        QVERIFY(bench.text(w, "Text1").find("Спасибо!") != std::string::npos);
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(0));
    }

    // "Закрыть окошечко" hides it; the next pass phrase shows it as it was left, edits
    // and all. The close box discards it; the next pass phrase creates it afresh.
    void hiddenThenClosed() {
        MainWindowBench bench;
        info::HiddenMessageWindow& w = openWindow(bench);
        letterBox(w).setText("правка");
        bench.click(w, "Command3");
        QVERIFY(!w.isVisible());
        QCOMPARE(&openWindow(bench), &w);
        QVERIFY(w.isVisible());
        QCOMPARE(bench.text(w, "Text1"), std::string("правка"));

        bench.click(w, "Command1");
        bench.advance(300);
        bench.closeWindow(w);
        QVERIFY(!bench.window().hiddenMessageWindow().exists());
        bench.advance(2000);
        info::HiddenMessageWindow& fresh = openWindow(bench);
        for (const char* button : kButtons)
            QVERIFY(fresh.control<ui::CommandButton>(button).visible());
        QVERIFY(!letterBox(fresh).visible());
        QCOMPARE(letterBox(fresh).height(), 270.0);
        QCOMPARE(bench.text(fresh, "Text1"), info::kLetter);
    }

    void closeProgram() {
        MainWindowBench bench;
        info::HiddenMessageWindow& w = openWindow(bench);
        const auto boxes = bench.boxes().shown.size();
        bench.click(w, "Command2");
        QCOMPARE(bench.services.programEnd.calls, 1);
        bench.advance(5000);
        QCOMPARE(bench.boxes().shown.size(), boxes);
        QCOMPARE(bench.text("Label6"), std::string("10:00:01"));  // nothing ticks any more
    }
};

QTEST_MAIN(HiddenMessageTest)
#include "hidden_message_test.moc"
