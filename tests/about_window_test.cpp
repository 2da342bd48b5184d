// The About window: the greetings at every creation, the credits, and the animation that
// the button starts, tick by tick on virtual time.
#include <QAccessible>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "tests/support/main_window_bench.h"
#include "ui/command_button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/line.h"
#include "ui/multi_line_text_box.h"

using testing::MainWindowBench;

namespace {

info::AboutWindow& about(MainWindowBench& bench) {
    return bench.window().aboutWindow().get();
}
double width(info::AboutWindow& w, const char* label) {
    return w.control<ui::Label>(label).width();
}
ui::MultiLineTextBox& letterBox(info::AboutWindow& w) {
    return w.control<ui::MultiLineTextBox>("Text1");
}

// The credits with their shrinking timers and how many ticks each shrinks for.
struct Credit {
    const char* label;
    const char* timer;
    double width;
    int ticks;
};
const Credit kCredits[] = {{"Label5", "Timer1", 4335, 216},
                           {"Label4", "Timer2", 1335, 66},
                           {"Label6", "Timer3", 2415, 120},
                           {"Label1", "Timer4", 2295, 114}};

void checkInitialState(MainWindowBench& bench, info::AboutWindow& w) {
    for (const Credit& credit : kCredits) QCOMPARE(width(w, credit.label), credit.width);
    QVERIFY(w.control<ui::CommandButton>("Command1").visible());
    QVERIFY(!letterBox(w).visible());
    QCOMPARE(letterBox(w).height(), 300.0);
    QCOMPARE(bench.text(w, "Text1"), std::string());
    QVERIFY(w.control<ui::Line>("Line1").visible());
    for (const char* timer : {"Timer1", "Timer2", "Timer3", "Timer4", "Timer5", "Timer6"})
        QVERIFY(!bench.timerOn(w, timer));
}

}  // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Two greetings before the window, on its creation only; a second use of the menu
    // brings the same window forward.
    void greetingsThenCredits() {
        MainWindowBench bench;
        bench.click("Command4");
        bench.click("программа(2)");
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(0));
        const auto& shown = bench.boxes().shown;
        QCOMPARE(shown.size(), std::size_t(2));
        // The e-mail address, "; " and the number, nothing between.
        QCOMPARE(shown[0].text,
                 std::string("Автор программы Pell.Связь: pell@example.org; 123-456-789"));
        QCOMPARE(shown[0].title, std::string("Информация"));
        const std::string site = "Посетите сайт моего создателя! www.example.com  ";
        QCOMPARE(shown[1].text, site);
        QCOMPARE(shown[1].title, std::string("Программа"));
        for (const auto& box : shown) {
            QCOMPARE(box.buttons, ui::Buttons::Ok);
            QCOMPARE(box.icon, ui::Icon::None);
        }

        info::AboutWindow& w = about(bench);
        QVERIFY(w.isVisible());
        QCOMPARE(w.caption(), std::string("Информация о данной программе"));
        QCOMPARE(w.surface()->size(), QSize(369, 233));  // 5535 x 3495 twips
        const auto& picture = w.control<ui::Image>("Image1");
        QCOMPARE(QRectF(picture.left(), picture.top(), picture.width(), picture.height()),
                 QRectF(0, 0, 5535, 3495));
        checkInitialState(bench, w);

        struct Look {
            const char* name;
            const char* text;
            QColor color;
            int pixels;
            bool bold;
        };
        const Look looks[] = {{"Label5", "        2008 Year", Qt::green, 48, true},
                              {"Label1", "ZOR_Цифровые технологии", Qt::red, 16, true},
                              {"Label6", "The programmer By", Qt::yellow, 16, true},
                              {"Label4", " PELL", Qt::yellow, 18, false}};
        for (const Look& look : looks) {
            QCOMPARE(bench.text(w, look.name), std::string(look.text));
            const QWidget* widget = w.findControl(look.name)->widget();
            QCOMPARE(widget->palette().color(QPalette::WindowText), look.color);
            QCOMPARE(widget->font().pixelSize(), look.pixels);
            QCOMPARE(widget->font().bold(), look.bold);
            QVERIFY(!widget->autoFillBackground());
        }
        QCOMPARE(QFontInfo(w.findControl("Label5")->widget()->font()).family(),
                 QString("Dancing Script"));  // what stands in for Pristina
        const auto& button = w.control<ui::CommandButton>("Command1");
        QCOMPARE(button.caption(), std::string("Не нажимать!!"));
        QCOMPARE(button.widget()->palette().color(QPalette::Button), QColor(255, 128, 255));
        const QWidget* box = letterBox(w).widget();
        QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::black));
        QVERIFY(letterBox(w).locked());
        const auto& line = w.control<ui::Line>("Line1");
        QCOMPARE(QLineF(line.x1(), line.y1(), line.x2(), line.y2()), QLineF(0, 840, 5520, 840));

        w.hide();
        bench.click("программа(2)");
        QCOMPARE(&about(bench), &w);
        QVERIFY(w.isVisible());
        QCOMPARE(bench.boxes().shown.size(), std::size_t(2));
    }

    // The shrinking credits are painted at the screen's rate, 60 frames a second offscreen:
    // every change, but no more than a frame's worth, so that they do not step.
    void creditsPaintAtTheScreensRate() {
        MainWindowBench bench;
        bench.click("программа(2)");
        info::AboutWindow& w = about(bench);
        QCoreApplication::processEvents();
        struct Frames : QObject {
            int painted = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                painted += event->type() == QEvent::Paint;
                return false;
            }
        } frames;
        w.surface()->installEventFilter(&frames);
        bench.click(w, "Command1");
        for (int ms = 0; ms < 1000; ms += 5) {
            bench.advance(5);
            QCoreApplication::processEvents();
        }
        const double rate = w.window()->screen()->refreshRate();
        QVERIFY2(
            frames.painted >= rate * 0.9 && frames.painted <= rate + 1,
            qPrintable(
                QStringLiteral("%1 frames in a second at %2 Hz").arg(frames.painted).arg(rate)));
    }

    // A change after a quiet spell, the clock's once a second, is painted at once: no timer
    // wakes the program a frame later to find nothing more to paint.
    void quietWindowPaintsWithoutFrameTimer() {
        MainWindowBench bench;
        QWidget* surface = bench.window().surface();
        QCoreApplication::processEvents();
        int frameTicks = 0;
        int clockTicks = 0;
        bench.services.time.watchTicks([&](const std::string& timer) {
            frameTicks += timer.ends_with(".frames");
            clockTicks += timer.ends_with(".Timer4");
        });
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } paints;
        surface->installEventFilter(&paints);
        for (int second = 0; second < 3; ++second) {
            bench.advance(1000);
            QCoreApplication::processEvents();
        }
        QVERIFY(clockTicks >= 2);
        QCOMPARE(paints.count, clockTicks);  // the clock's label, once a second
        QCOMPARE(frameTicks, 0);
    }

    // Every credit shrinks by 20 twips a tick until the next step would go below zero: it
    // stops there at 15 twips. The widest goes last and reveals the box, which grows to
    // full size in 94 ticks; the letter comes exactly two seconds later.
    void animation() {
        MainWindowBench bench;
        bench.click("программа(2)");
        info::AboutWindow& w = about(bench);
        bench.click(w, "Command1");
        for (int tick = 1; tick <= 217; ++tick) {
            bench.advance(5);
            for (const Credit& credit : kCredits) {
                const double expected = tick <= credit.ticks ? credit.width - 20.0 * tick
                                                             : credit.width - 20.0 * credit.ticks;
                QCOMPARE(width(w, credit.label), expected);
                QCOMPARE(bench.timerOn(w, credit.timer), tick <= credit.ticks);
            }
            if (tick < 217) QVERIFY(w.control<ui::CommandButton>("Command1").visible());
        }
        for (const Credit& credit : kCredits) QCOMPARE(width(w, credit.label), 15.0);
        // The reveal, on the tick that stopped the last credit.
        QVERIFY(!w.control<ui::CommandButton>("Command1").visible());
        QVERIFY(letterBox(w).visible());
        QCOMPARE(letterBox(w).height(), 300.0);
        QVERIFY(bench.timerOn(w, "Timer5"));

        for (int tick = 1; tick <= 94; ++tick) {
            bench.advance(5);
            QCOMPARE(letterBox(w).height(), 300.0 + 20 * tick);
            QCOMPARE(w.control<ui::Line>("Line1").visible(), tick < 94);
        }
        QCOMPARE(letterBox(w).height(), 2180.0);
        QVERIFY(!bench.timerOn(w, "Timer5"));
        bench.advance(1999);
        QCOMPARE(bench.text(w, "Text1"), std::string());
        // A screen reader listens as the letter comes (without one, nothing is announced).
        QAccessible::setActive(true);
        const auto noScreenReader = qScopeGuard([] { QAccessible::setActive(false); });
        bench.advance(1);
        QCOMPARE(bench.text(w, "Text1"), info::kUsersLetter);
        QVERIFY(!bench.timerOn(w, "Timer6"));
        QVERIFY(letterBox(w).locked());
        // The keyboard is taken to the letter, and moves a caret through it line by line.
        auto* letter = static_cast<QPlainTextEdit*>(letterBox(w).widget());
        QCOMPARE(w.window()->focusWidget(), letter);
        // A screen reader is told the letter's first line whole, as the box wraps it, and
        // the caret waits at its start: the first Down goes on to the second line.
        const QTextLayout* wrapped = letter->document()->firstBlock().layout();
        QVERIFY(wrapped->lineCount() > 1);
        const QString firstLine = QString::fromStdString(info::kUsersLetter)
                                      .left(wrapped->lineAt(1).textStart())
                                      .trimmed();
        QVERIFY2(firstLine.startsWith("Дорогой пользователь! Если"), qPrintable(firstLine));
        QStringList said;
        for (QWidget* child : w.window()->findChildren<QWidget*>()) {
            QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(child);
            if (shown && shown->role() == QAccessible::Notification && child->isVisible())
                said << shown->text(QAccessible::Name);
        }
        QCOMPARE(said, QStringList{"Письмо пользователям: " + firstLine});
        QVERIFY(letter->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QCOMPARE(letter->textCursor().position(), 0);
        QTest::keyClick(letter, Qt::Key_Down);
        QCOMPARE(letter->textCursor().position(), wrapped->lineAt(1).textStart());
        QTest::keyClick(letter, Qt::Key_End, Qt::ShiftModifier);
        QVERIFY(letter->textCursor().hasSelection());
        QCOMPARE(bench.text(w, "Text1"), info::kUsersLetter);  // and changes nothing
        bench.advance(10000);                                  // the final state lasts
        QCOMPARE(letterBox(w).height(), 2180.0);
        QCOMPARE(bench.text(w, "Text1"), info::kUsersLetter);
    }

    // Our letter: one paragraph of 584 characters with the addresses and the number.
    void theLetter() {
        const QString letter = QString::fromStdString(info::kUsersLetter);
        QCOMPARE(letter.size(), 584);
        QVERIFY(!letter.contains('\n') && !letter.contains('\r'));
        for (const char* part : {"PELL", "pell@example.org", "pavel@example.com", "123-456-789"})
            QVERIFY2(letter.contains(part), part);
    }

    // A second click neither restarts nor speeds anything up.
    void secondClickChangesNothing() {
        MainWindowBench bench;
        bench.click("программа(2)");
        info::AboutWindow& w = about(bench);
        bench.click(w, "Command1");
        bench.advance(200);
        bench.click(w, "Command1");
        bench.advance(130);  // 66 ticks after the first click
        QCOMPARE(width(w, "Label4"), 15.0);
        QCOMPARE(width(w, "Label5"), 4335.0 - 20 * 66);
        bench.advance(755);  // 217 ticks
        QVERIFY(letterBox(w).visible());
        QCOMPARE(letterBox(w).height(), 300.0);
    }

    void noLetterWithoutTheButton() {
        MainWindowBench bench;
        bench.click("программа(2)");
        bench.advance(60000);
        checkInitialState(bench, about(bench));
    }

    // Closed mid-animation, it is gone with its timers; the next use greets again and
    // shows the initial credits.
    void closedMidAnimation() {
        MainWindowBench bench;
        bench.click("программа(2)");
        bench.click(about(bench), "Command1");
        bench.advance(500);
        bench.closeWindow(about(bench));
        QVERIFY(!bench.window().aboutWindow().exists());
        bench.advance(5000);
        bench.click("программа(2)");
        QCOMPARE(bench.boxes().shown.size(), std::size_t(4));
        checkInitialState(bench, about(bench));
    }
};

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
