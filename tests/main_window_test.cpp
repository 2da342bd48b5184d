// The main window itself: start-up, clock and weekday, the menu, the label clicks and
// closing the window.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QtTest>

#include "graph/graph_window.h"
#include "info/about_window.h"
#include "tests/support/main_window_bench.h"
#include "ui/label.h"
#include "ui/line.h"
#include "ui/qt_dialogs.h"

using testing::MainWindowBench;

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUp() {
        MainWindowBench bench;
        app::MainWindow& w = bench.window();
        QCOMPARE(w.caption(), std::string("Генератор случайных чисел. Pell"));
        // A pixel is 15 twips here: 11190 / 15 = 746 and 8250 / 15 = 550.
        QCOMPARE(w.surface()->size(), QSize(746, 550));  // 11190 x 8250 twips
        // The hint is a mask of the minimize and maximize bits, so the check fails if either is
        // set.
        QVERIFY(!(w.window()->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(w.hasPicture());
        QVERIFY(!w.window()->windowIcon().isNull());
        // Before the first clock tick.
        QCOMPARE(bench.text("Label6"), std::string("10:00:00"));
        QCOMPARE(bench.text("Label7"), std::string("воскресенье"));
        QCOMPARE(bench.text("Label1(0)"), std::string("         Числа"));
        QCOMPARE(bench.text("Label1(9)"), std::string("         Символы"));
        QCOMPARE(bench.text("Label1(5)"), std::string("Числа и символы"));
        QCOMPARE(bench.text("Label2"), std::string("Двоичные числа"));
        QCOMPARE(bench.text("Label3"), std::string("www.example.com"));
        // The hidden trigger's flag and count start at 0 along with the positions and history
        // counts; Timer5, its poll, must be off as well.
        for (ui::Int16 value : {w.digitsPos, w.symbolsPos, w.mixedPos, w.binaryPos,
                                w.digitsHistoryCount, w.symbolsHistoryCount, w.mixedHistoryCount,
                                w.binaryHistoryCount, w.hiddenTriggerArmed, w.hiddenPollTicks})
            QCOMPARE(value, ui::Int16(0));
        QVERIFY(bench.timerOn("Timer4"));
        QVERIFY(!bench.timerOn("Timer5"));
    }

    void layoutOutsideThePanels() {
        MainWindowBench bench;
        const std::pair<const char*, QRectF> labels[] = {
            {"Label6", {840, 0, 4095, 615}},     {"Label7", {5520, 0, 5535, 615}},
            {"Label3", {480, 7800, 4455, 615}},  {"Label4", {5880, 7800, 2535, 495}},
            {"Label5", {8520, 7800, 3015, 615}},
        };
        for (const auto& [name, bounds] : labels) {
            const auto& label = bench.window().control<ui::Label>(name);
            QCOMPARE(QRectF(label.left(), label.top(), label.width(), label.height()), bounds);
        }
        for (const char* clock : {"Label6", "Label7"}) {
            const QWidget* widget = bench.window().findControl(clock)->widget();
            QCOMPARE(widget->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            QCOMPARE(widget->font().pixelSize(), 24);  // 18 pt
            QVERIFY(widget->font().bold());
            QVERIFY(!widget->autoFillBackground());
        }
        const std::pair<const char*, QLineF> lines[] = {
            {"Line7", {0, 600, 11160, 600}},     {"Line6", {0, 1080, 11280, 1080}},
            {"Line2", {0, 7680, 11160, 7680}},   {"Line1(0)", {2640, 600, 2640, 7680}},
            {"Line1(4)", {5400, 0, 5400, 7680}}, {"Line3", {8400, 600, 8400, 7680}},
            {"Line4", {5400, 7680, 5400, 8280}}, {"Line5", {8400, 7680, 8400, 8280}},
        };
        for (const auto& [name, ends] : lines) {
            const auto& line = bench.window().control<ui::Line>(name);
            QCOMPARE(QLineF(line.x1(), line.y1(), line.x2(), line.y2()), ends);
            QCOMPARE(line.color(), ui::rgb(255, 0, 0));
        }
    }

    void menuBar() {
        MainWindowBench bench;
        QStringList bar, utilities;
        for (QAction* action : bench.window().menuBar()->actions()) bar << action->text();
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(bar, (QStringList{"О программе", "Генератор случайных графиков", "Полезности",
                                   "Выбрать Цвет", "Как пользоваться программой?"}));
        // The menu is looked up by object name, not by title. The check after it ends the test on
        // null, before the pointer is used.
        auto* menu = bench.window().window()->findChild<QMenu*>("Полезности");
        QVERIFY(menu);
        for (QAction* action : menu->actions()) utilities << action->text();
        QCOMPARE(utilities, (QStringList{"Открыть/Закрыть ваш CD-ROM", "Выключить компьютер",
                                         "Перезагрузить компьютер"}));
    }

    // A box or window opened from the menu bar by keyboard leaves the bar with the
    // keyboard; when the window is active again, the control that had it gets it back.
    // A bar still in use is left as it is.
    void keyboardComesBackAfterTheMenu() {
        MainWindowBench bench;
        QWidget* window = bench.window().window();
        QWidget* generate = bench.window().findControl("Command3")->widget();
        QMenuBar* bar = bench.window().menuBar();
        QApplication::setActiveWindow(window);
        generate->setFocus(Qt::TabFocusReason);
        QVERIFY(generate->hasFocus());

        bar->setFocus(Qt::MenuBarFocusReason);   // Alt
        QApplication::setActiveWindow(nullptr);  // a box opened from the menu
        QApplication::setActiveWindow(window);   // and closed
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), generate);

        bar->setFocus(Qt::MenuBarFocusReason);
        bar->setActiveAction(bar->actions().first());  // still choosing in the menu
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), bar);
    }

    void clockTicksEverySecond() {
        MainWindowBench bench;
        bench.advance(999);
        QCOMPARE(bench.text("Label6"), std::string("10:00:00"));
        bench.advance(1);
        QCOMPARE(bench.text("Label6"), std::string("10:00:01"));
        // Now at 3000 ms: the third tick falls a few milliseconds after the full second, so the
        // label still shows the second one. The next 5 ms bring it in.
        bench.advance(2000);  // the clock ticks just past each full second
        QCOMPARE(bench.text("Label6"), std::string("10:00:02"));
        bench.advance(5);
        QCOMPARE(bench.text("Label6"), std::string("10:00:03"));
    }

    // Each second the clock is drawn again alone, the photograph and the red line through
    // its foot under it: the window then shows what it shows drawn whole afresh.
    void clockDrawnAloneMatchesTheWhole() {
        MainWindowBench bench;
        QWidget* window = bench.window().window();
        const auto shown = [&] {
            QCoreApplication::processEvents();
            return window->screen()
                ->grabWindow(window->winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage first = shown();
        bench.advance(1000);
        const QImage next = shown();
        QVERIFY(next != first);  // the second has changed
        QCOMPARE(next, window->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // Over an hour of ticks that each come late, the clock shows every second once; the
    // contact address takes the place of the time now and then.
    void clockShowsEverySecondOnce_data() {
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<bool>("interludes");
        QTest::newRow("1 ms late") << 1 << false;
        QTest::newRow("7 ms late") << 7 << false;
        QTest::newRow("with the address") << 3 << true;
    }
    void clockShowsEverySecondOnce() {
        QFETCH(int, lateMs);
        QFETCH(bool, interludes);
        MainWindowBench bench;
        bench.services.time.setLateness("Form1.Timer4", lateMs);
        // One draw for each second of the hour is enough. A draw of 0 gives 50 x 0 = 0 and plain
        // time; 0.99 gives 49.5, above 48, and so the address at draws 0, 97, 194 and so on.
        std::vector<float> draws(3600, 0.0f);
        for (std::size_t k = 0; interludes && k < draws.size(); k += 97) draws[k] = 0.99f;
        bench.services.random.pushFor("Form1.Timer4", draws);
        std::vector<QTime> shown;  // an invalid time for the address
        bench.services.time.watchTicks([&](const std::string& timer) {
            if (timer != "Form1.Timer4") return;
            // The address does not parse as HH:mm:ss and yields an invalid QTime, which serves as
            // its marker in the list.
            shown.push_back(
                QTime::fromString(QString::fromStdString(bench.text("Label6")), "HH:mm:ss"));
        });
        bench.advance(3600 * 1000);
        int addresses = 0;
        // Starts at 1 because each entry is compared with the one before. With interludes the very
        // first entry is an address and goes uncounted; later ones still make the count positive.
        for (std::size_t k = 1; k < shown.size(); ++k) {
            if (!shown[k].isValid()) {
                ++addresses;
                continue;
            }
            // The address stays for almost ten seconds, so the step across it is not one second.
            if (!shown[k - 1].isValid()) continue;  // the time again after the address
            // A difference of 0 would be a repeated second, 2 a skipped one. If 7 ms of lateness
            // added up from tick to tick, a second would be lost after about 143 ticks.
            QVERIFY2(shown[k - 1].secsTo(shown[k]) == 1,
                     qPrintable(shown[k - 1].toString() + " then " + shown[k].toString()));
        }
        QCOMPARE(addresses > 0, interludes);
        // Keeps the loop from passing on too few ticks. With the address, 97 ticks take about 106
        // seconds, which leaves roughly 3300 in the hour.
        QVERIFY(shown.size() > 3000);
    }

    // 50 x r above 48 shows the address for 9999 ms; exactly 48 does not.
    void contactAddressInTheClock_data() {
        QTest::addColumn<float>("draw");
        QTest::addColumn<bool>("shown");
        // The limit itself is excluded. 0.9602 gives 48.01, just over it, and the last row is the
        // largest float below 1.
        QTest::newRow("exactly 48") << 0.96f << false;
        QTest::newRow("just above 48") << 0.9602f << true;
        QTest::newRow("top") << 0.99999994f << true;
    }
    void contactAddressInTheClock() {
        QFETCH(float, draw);
        QFETCH(bool, shown);
        MainWindowBench bench;
        bench.services.random.pushFor("Form1.Timer4", {draw});
        bench.advance(1000);
        if (!shown) {
            QCOMPARE(bench.text("Label6"), std::string("10:00:01"));
            return;
        }
        QCOMPARE(bench.text("Label6"), std::string("www.example.com"));
        // The address came at 1000 ms, so this is 10998 ms, its last millisecond. One more makes
        // 10999 ms, and the clock reads 10:00:10.
        bench.advance(9998);
        QCOMPARE(bench.text("Label6"), std::string("www.example.com"));
        bench.advance(1);
        QCOMPARE(bench.text("Label6"), std::string("10:00:10"));
        bench.advance(1000);  // back to one second
        QCOMPARE(bench.text("Label6"), std::string("10:00:11"));
    }

    // A program running past midnight shows the new day.
    void weekdayFollowsTheDate() {
        // This date is a Sunday. Two seconds reach midnight, and the 5 ms extra let in the tick
        // that comes just after it.
        MainWindowBench bench(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 58)));
        QCOMPARE(bench.text("Label7"), std::string("воскресенье"));
        bench.advance(2005);
        QCOMPARE(bench.text("Label6"), std::string("00:00:00"));
        QCOMPARE(bench.text("Label7"), std::string("понедельник"));
    }

    void instructions() {
        MainWindowBench bench;
        const std::string clock = bench.text("Label6");
        // Arms the trigger, so that the 0 checked below is the menu item's doing and not the
        // starting value.
        bench.click("Command4");
        bench.click("Инструкция");
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
        const auto& box = bench.boxes().shown[0];
        QCOMPARE(box.text, std::string("Откройте Readme и прочитайте написанное"));
        QCOMPARE(box.title, std::string("Программа"));
        QCOMPARE(box.buttons, ui::Buttons::Ok);
        QCOMPARE(box.icon, ui::Icon::None);
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(0));
        QCOMPARE(bench.text("Label6"), clock);
    }

    // Every menu item and both clock labels disarm the hidden trigger, and nothing else.
    void clicksThatDisarm_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"программа(2)", "график(3)", "CD", "OFF", "OFF_on", "Цвет",
                                 "Инструкция", "Label6", "Label7"})
            QTest::newRow(name) << name;
    }
    void clicksThatDisarm() {
        QFETCH(QString, name);
        MainWindowBench bench;
        bench.click("Command4");
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(1));
        const std::string weekday = bench.text("Label7");
        if (name == "Цвет")  // the colour dialog, then "No" to the question
            bench.boxes().pickColor(std::nullopt);
        // Replies are queued before the click, since the dialogs ask for them while the click is
        // still being handled. The colour item uses two, the cancelled pick and then this No; OFF
        // and OFF_on use just this one.
        if (name == "Цвет" || name == "OFF" || name == "OFF_on")
            bench.boxes().answer(ui::Answer::No);
        bench.click(name.toStdString());
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(0));
        QCOMPARE(bench.text("Label7"), weekday);
    }

    // A box belongs to the window whose menu, button or timer opened it, whichever window is
    // active then: on Wayland a quick click finds the window before still the active one.
    // A window's load runs inside the handler that made it: About's greetings are the main
    // window's, as About is not yet shown.
    void boxesBelongToTheirWindow() {
        MainWindowBench bench;
        bench.click("программа(2)");
        info::AboutWindow& about = bench.window().aboutWindow().get();
        QApplication::setActiveWindow(about.window());
        bench.click("Инструкция");
        bench.click("график(3)");
        bench.advance(1000);
        graph::GraphWindow& graph = bench.window().graph().graphWindow().get();
        QApplication::setActiveWindow(bench.window().window());
        // Qt's boxes take the owner's window for their parent, to open over it.
        QStringList parents;
        bench.boxes().respondWith([&](const testing::ShownBox& box) {
            parents << ui::dialogParent()->objectName();
            testing::BoxResponse response;
            response.answer = box.kind == "message" ? ui::Answer::No : ui::Answer::Ok;
            return response;
        });
        bench.click(graph, "Цвет");
        bench.click(graph, "Command2");
        bench.advance(1000);

        QStringList owners;
        for (const testing::ShownBox& box : bench.boxes().shown)
            owners << QString::fromStdString(box.title + " → " + box.owner);
        QCOMPARE(owners,
                 (QStringList{"Информация → Form1", "Программа → Form1", "Программа → Form1",
                              " → Form2", "Программа → Form2", "Генератор → Form2"}));
        QCOMPARE(parents, (QStringList{"Form2", "Form2", "Form2"}));
        QCOMPARE(ui::boxOwner(), nullptr);  // outside every handler
    }

    void closingEndsTheProgram() {
        MainWindowBench bench;
        // The blank belongs to the list entry. Choosing it and pressing Command1 before the close
        // lets the test check CH1 as well as the clock afterwards.
        bench.choose("List2", " 3");
        bench.click("Command1");
        bench.window().window()->close();
        // Exactly one call: closing must end the program, and must not do so twice.
        QCOMPARE(bench.services.programEnd.calls, 1);
        const std::string cell = bench.text("CH1");
        bench.advance(5000);  // nothing ticks any more
        QCOMPARE(bench.text("CH1"), cell);
        QCOMPARE(bench.text("Label6"), std::string("10:00:00"));
    }
};

// Supplies main with the QApplication that widgets need. The moc include must follow, because a
// Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
