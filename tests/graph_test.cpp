// The graph generator: the splash and the open-once guard, the placement chain and the
// drawing, removal, and the colour choosers of the graph and main windows.
#include <QtTest>
#include <map>
#include <tuple>

#include "tests/support/main_window_bench.h"
#include "ui/command_button.h"
#include "ui/label.h"
#include "ui/line.h"
#include "ui/option_button.h"

using testing::MainWindowBench;

namespace {

// Goes through the main window on each call, so the opener reached here is the one that the
// "график(3)" menu item works on in these tests.
graph::GraphOpener& opener(MainWindowBench& bench) {
    return bench.window().graph();
}
// Hands out the window without showing it, even on a fresh bench where nothing was opened. A test
// that asks whether the window exists must therefore ask the holder's exists(), as laterOpening
// does. The reference goes stale once the window is closed, because closing discards it.
graph::GraphWindow& graphWindow(MainWindowBench& bench) {
    return opener(bench).graphWindow().get();
}
// The splash differs from the graph window in that it is kept between openings, so its label state
// carries over from one opening to the next.
graph::WaitSplash& splash(MainWindowBench& bench) {
    return opener(bench).splash().get();
}

const ui::OptionButton& point(graph::GraphWindow& w, const char* name) {
    return w.control<ui::OptionButton>(name);
}
// The top left corner of the point in twips, not its centre. The segments are drawn between these
// same corners, so tests can compare line ends with this value directly.
QPointF at(graph::GraphWindow& w, const char* name) {
    return {point(w, name).left(), point(w, name).top()};
}

// The points in the row order of the coordinates panel, with their value labels.
struct Row {
    // Name of the option button that stands for the point on the plot.
    const char* option;
    // Label that shows the point's left coordinate after the drawing step.
    const char* x;
    // Label that shows the point's top coordinate after the drawing step.
    const char* y;
};
// By colour the rows run white, black, red, cyan, pink, green, blue. That is not the order of
// placement, which starts with blue and ends with white, so don't use this table to step through a
// pass.
const Row kRows[] = {{"Option2", "Label49", "Label50"}, {"Option5", "Label51", "Label52"},
                     {"Option6", "Label53", "Label54"}, {"Option3", "Label55", "Label56"},
                     {"Option4", "Label57", "Label58"}, {"Option1", "Label59", "Label60"},
                     {"Option7", "Label61", "Label62"}};
// Six segments join the seven points. They are shown and hidden together, so tests loop over the
// whole list instead of picking one.
const char* kSegments[] = {"Line75", "Line77", "Line78", "Line79", "Line80", "Line81"};

const char* kAlreadyOpen = "Один генератор уже открыт.";

void checkCreationState(MainWindowBench& bench, graph::GraphWindow& w) {
    QCOMPARE(w.backColor(), ui::rgb(0, 255, 0));
    QCOMPARE(w.openMarker(), std::string("C"));
    for (const Row& row : kRows) {
        QVERIFY(!point(w, row.option).visible());
        QCOMPARE(bench.text(w, row.x), std::string());
        QCOMPARE(bench.text(w, row.y), std::string());
    }
    for (const char* segment : kSegments) QVERIFY(!w.control<ui::Line>(segment).visible());
    QCOMPARE(bench.text(w, "Label65"), std::string("NO"));
    QCOMPARE(bench.text(w, "Label67"), std::string("NO"));
    QCOMPARE(at(w, "Option2"), QPointF(840, 480));
}

}  // namespace

class GraphTest : public QObject {
    Q_OBJECT

private slots:
    // "Wait" blinks off on odd ticks; the marker is set from the first tick; the graph
    // window comes at the ninth, when the splash hides.
    void firstOpening() {
        MainWindowBench bench;
        bench.click("график(3)");
        QVERIFY(splash(bench).isVisible());
        // The window is already there behind the splash, because the open marker is kept in it.
        QVERIFY(opener(bench).graphWindow().exists());
        QVERIFY(!graphWindow(bench).isVisible());
        QCOMPARE(graphWindow(bench).openMarker(), std::string("C"));
        auto& wait = splash(bench).control<ui::Label>("Label1");
        QVERIFY(wait.visible());
        // Eight ticks, 800 ms in all. The label toggles on each, so it is hidden after ticks 1, 3,
        // 5 and 7 and back after 2, 4, 6 and 8.
        for (int tick = 1; tick <= 8; ++tick) {
            bench.advance(100);
            QCOMPARE(wait.visible(), tick % 2 == 0);
            QCOMPARE(graphWindow(bench).openMarker(), std::string("ок"));
            QVERIFY(!graphWindow(bench).isVisible());
            QCOMPARE(splash(bench).splashTicks, ui::Int16(tick));
        }
        // The ninth tick toggles the label once more before the splash goes. Nine is odd, so it is
        // left hidden, which is what turns the blinking round at the next opening.
        bench.advance(100);
        QVERIFY(!wait.visible());
        QVERIFY(graphWindow(bench).isVisible());
        QVERIFY(!splash(bench).isVisible());
        // The count has to return to zero with the timer off, since the same splash is used again
        // and must count nine ticks afresh.
        QCOMPARE(splash(bench).splashTicks, ui::Int16(0));
        QVERIFY(!bench.timerOn(splash(bench), "Timer1"));
        QCOMPARE(bench.boxes().shown.size(), std::size_t(0));
    }

    void theGuard() {
        MainWindowBench bench;
        bench.click("график(3)");
        bench.advance(50);
        bench.click("график(3)");  // before the first tick: the same splash again
        QCOMPARE(bench.boxes().shown.size(), std::size_t(0));
        // The tick still comes 100 ms after the first click. Had the second click at 50 ms
        // restarted the timer, the marker would not be set yet and the next click would not be
        // refused.
        bench.advance(50);
        bench.click("график(3)");  // after the first tick: refused
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
        const auto& box = bench.boxes().shown[0];
        QCOMPARE(box.text, std::string(kAlreadyOpen));
        QCOMPARE(box.title, std::string("Программа"));
        QCOMPARE(box.icon, ui::Icon::Information);
        // Brings the time to 900 ms, the ninth tick. The refused click has not disturbed the
        // opening under way.
        bench.advance(800);
        QVERIFY(graphWindow(bench).isVisible());
        bench.click("график(3)");  // open: refused
        QCOMPARE(bench.boxes().shown.size(), std::size_t(2));
        QVERIFY(!splash(bench).isVisible());
    }

    // Every use of the menu item clears the hidden-trigger flag, the refused one too.
    void refusalDisarms() {
        MainWindowBench bench;
        bench.click("график(3)");
        // One splash tick sets the marker, so the second use of the menu item below is a refusal.
        bench.advance(100);
        // Arms the hidden-trigger flag that the refused click then has to clear.
        bench.click("Command4");
        bench.click("график(3)");
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(0));
    }

    // Closed in the middle of a pass, the window takes its timers with it.
    void closingDuringAPass() {
        MainWindowBench bench;
        // Showing the window directly skips the splash and leaves the marker at "C".
        graph::GraphWindow& w = opener(bench).graphWindow().show();
        bench.click(w, "Command1");
        // Two ticks of 6 ms: two points placed, five still to come.
        bench.advance(12);
        const long long drawn = bench.services.random.drawn();
        bench.closeWindow(w);
        bench.advance(100);
        // Placing a point draws random numbers, so an unchanged count shows that no timer of the
        // closed window fired again.
        QCOMPARE(bench.services.random.drawn(), drawn);
        checkCreationState(bench, opener(bench).graphWindow().show());
    }

    // Closing the main window ends everything at once: no blinking, no placing, no boxes.
    void closingTheMainWindowEndsTheOthers() {
        MainWindowBench bench;
        graph::GraphWindow& w = opener(bench).graphWindow().show();
        bench.click("график(3)");  // the splash comes, since this window was not marked
        // One splash tick has passed, at 100 ms, and the next is due at 200 ms, so the label is
        // caught in the middle of its blinking.
        bench.advance(150);
        bench.click(w, "Command1");
        bench.advance(12);  // a pass half done
        const bool waitShown = splash(bench).control<ui::Label>("Label1").visible();
        const long long drawn = bench.services.random.drawn();
        bench.window().window()->close();
        // The end of the program is counted by a service instead of stopping the process, which
        // lets the test go on and look at the windows afterwards.
        QCOMPARE(bench.services.programEnd.calls, 1);
        // Far longer than the eight splash ticks and five placement ticks still outstanding, so a
        // timer left running would show in the checks below.
        bench.advance(2000);
        QCOMPARE(splash(bench).control<ui::Label>("Label1").visible(), waitShown);
        QCOMPARE(bench.services.random.drawn(), drawn);
        QCOMPARE(bench.text(w, "Label61"), std::string());
        QCOMPARE(bench.boxes().shown.size(), std::size_t(0));
    }

    // Closing discards the window; the next opening creates it afresh, and the splash,
    // kept from before, blinks in the opposite phase.
    void laterOpening() {
        MainWindowBench bench;
        bench.click("график(3)");
        bench.advance(900);
        graph::GraphWindow& first = graphWindow(bench);
        bench.click(first, "Command1");
        // More than the 42 ms of a pass, so the window that is closed holds a finished drawing and
        // the new one must show none of it.
        bench.advance(100);
        bench.closeWindow(first);
        QVERIFY(!opener(bench).graphWindow().exists());

        bench.click("график(3)");
        checkCreationState(bench, graphWindow(bench));
        auto& wait = splash(bench).control<ui::Label>("Label1");
        // The first opening left the label hidden after nine toggles. Nothing resets it, so odd
        // ticks now show it.
        QVERIFY(!wait.visible());
        bench.advance(100);
        QVERIFY(wait.visible());
        // Stops at 899 ms, one millisecond short of the ninth tick, to pin down the exact moment
        // the window appears.
        bench.advance(799);
        QVERIFY(!graphWindow(bench).isVisible());
        bench.advance(1);
        QVERIFY(graphWindow(bench).isVisible());
        QCOMPARE(bench.boxes().shown.size(), std::size_t(0));
    }

    // Every 120 twips; ticks below the axis on every second vertical line; horizontal lines
    // every 240 from the window's edge, but not at 1440 and not the last.
    void grid() {
        MainWindowBench bench;
        graph::GraphWindow& w = graphWindow(bench);
        // Keyed by position, so two lines at the same place count once and the sizes below are
        // numbers of distinct positions.
        std::map<double, double> verticalEnds, horizontalStarts;
        for (const ui::Line* line : w.lines()) {
            // True only for names that begin with "Grid". This leaves out the two axes and the
            // segments, which are lines as well.
            if (line->name().rfind("Grid", 0) != 0) continue;
            QCOMPARE(line->color(), ui::Color(0));
            if (line->x1() == line->x2()) {
                QCOMPARE(line->y1(), 360.0);
                verticalEnds[line->x1()] = line->y2();
            } else {
                QCOMPARE(line->x2(), 5520.0);
                horizontalStarts[line->y1()] = line->x1();
            }
        }
        // The axis at 840 is not among them: 39 lines fit the steps of 120 from 960 to 5520.
        QCOMPARE(int(verticalEnds.size()), 39);
        // Lines at 1080, 1320 and so on reach 240 below the axis at 4200. For x = 960 the
        // remainder is -120, not 0, so that line stops at the axis.
        for (const auto& [x, bottom] : verticalEnds)
            QCOMPARE(bottom, int(x - 1080) % 240 == 0 ? 4440.0 : 4200.0);
        // Steps of 120 from 480 to 4080 make 31 lines.
        QCOMPARE(int(horizontalStarts.size()), 31);
        for (const auto& [y, left] : horizontalStarts) {
            // 4080 also lies a multiple of 240 from 480, so the upper bound is needed to leave out
            // the last line. 1440 is the one exception inside the range.
            const bool fromEdge = int(y - 480) % 240 == 0 && y != 1440 && y <= 3840;
            QCOMPARE(left, fromEdge ? 0.0 : 840.0);
        }
        QCOMPARE(horizontalStarts[3840], 0.0);
        QCOMPARE(horizontalStarts[4080], 840.0);
        // The axes meet at (840, 4200), the lower left corner of the plot.
        const auto& yAxis = w.control<ui::Line>("Line1");
        QCOMPARE(QLineF(yAxis.x1(), yAxis.y1(), yAxis.x2(), yAxis.y2()),
                 QLineF(840, 360, 840, 4200));
        const auto& xAxis = w.control<ui::Line>("Line2");
        QCOMPARE(QLineF(xAxis.x1(), xAxis.y1(), xAxis.x2(), xAxis.y2()),
                 QLineF(840, 4200, 5520, 4200));
    }

    // Supplies the rows for layout(), which runs once for each. The numbers on the axes are
    // sampled at their ends and where the spacing changes, not listed in full.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("bottom 1") << "Label18"
                                  << "1" << QPointF(840, 4560);
        QTest::newRow("bottom 9") << "Label26"
                                  << "9" << QPointF(2760, 4560);
        // Single digits stand 240 apart, from 840 for 1 to 2760 for 9. The two-digit numbers start
        // 120 further left than that step would give, at 2880 instead of 3000, and then go on by
        // 240 to 5280 for 20.
        QTest::newRow("bottom 10") << "Label27"
                                   << "10" << QPointF(2880, 4560);
        QTest::newRow("bottom 20") << "Label38"
                                   << "20" << QPointF(5280, 4560);
        QTest::newRow("left 1") << "Label6"
                                << "1" << QPointF(120, 3840);
        // Fifteen steps of 240 up from the 1 at 3840 give 240 for the 16.
        QTest::newRow("left 16") << "Label1"
                                 << "16" << QPointF(120, 240);
        QTest::newRow("zero") << "Label17"
                              << "0" << QPointF(600, 4080);
        QTest::newRow("y axis") << "Label40"
                                << "y" << QPointF(720, 0);
        QTest::newRow("x axis") << "Label39"
                                << "X" << QPointF(5520, 4080);
        QTest::newRow("panel heading") << "Label41"
                                       << "Программные координаты:" << QPointF(5880, 840);
        QTest::newRow("black row caption") << "Label43"
                                           << "Чёрная точка:" << QPointF(5880, 2160);
        // The value labels are empty until a drawing, but their place is fixed from the start.
        QTest::newRow("black row X") << "Label51"
                                     << "" << QPointF(6840, 2160);
        QTest::newRow("blue row Y") << "Label62"
                                    << "" << QPointF(8160, 5040);
        QTest::newRow("sums") << "Label63"
                              << "Сумма всех координат (X); (Y)" << QPointF(0, 4920);
        QTest::newRow("X sum") << "Label65"
                               << "NO" << QPointF(360, 5280);
        QTest::newRow("Y sum") << "Label67"
                               << "NO" << QPointF(3480, 5280);
        QTest::newRow("web address") << "Label30"
                                     << "www.example.org" << QPointF(120, 5640);
    }
    // Texts are compared as QString, so a failure prints the Cyrillic captions readably. A label
    // missing under its name has no row to compare with and counts as a broken layout.
    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QPointF, position);
        MainWindowBench bench;
        graph::GraphWindow& w = graphWindow(bench);
        const auto& label = w.control<ui::Label>(name.toStdString());
        QCOMPARE(QString::fromStdString(label.caption()), text);
        QCOMPARE(QPointF(label.left(), label.top()), position);
    }

    void pointsAndButtons() {
        MainWindowBench bench;
        graph::GraphWindow& w = graphWindow(bench);
        const std::pair<const char*, QPointF> points[] = {
            {"Option2", {840, 480}},  {"Option5", {840, 600}}, {"Option6", {840, 720}},
            {"Option3", {840, 960}},  {"Option4", {840, 840}}, {"Option1", {840, 1080}},
            {"Option7", {840, 1200}},
        };
        for (const auto& [name, position] : points) {
            QCOMPARE(at(w, name), position);
            QCOMPARE(point(w, name).width(), 135.0);
        }
        QCOMPARE(point(w, "Option3").color(), ui::rgb(0, 255, 255));
        QCOMPARE(point(w, "Option1").color(), ui::rgb(0, 192, 0));
        const std::pair<const char*, QRectF> buttons[] = {
            {"Command2", {5880, 0, 2055, 855}},
            {"Command1", {7920, 0, 1575, 855}},
            {"Command3", {240, 4320, 135, 195}},
        };
        for (const auto& [name, bounds] : buttons) {
            const auto& button = w.control<ui::CommandButton>(name);
            QCOMPARE(QRectF(button.left(), button.top(), button.width(), button.height()), bounds);
        }
        QVERIFY(!w.findControl("Command3")->visible());
        QCOMPARE(w.surface()->size(), QSize(632, 410));  // 9480 x 6150 twips
    }

    void splashLayout() {
        MainWindowBench bench;
        graph::WaitSplash& s = splash(bench);
        QCOMPARE(s.caption(), std::string("Form3"));
        QVERIFY(!s.closable());
        QCOMPARE(s.surface()->size(), QSize(344, 203));  // 5160 x 3045 twips
        const std::tuple<const char*, const char*, QRectF> labels[] = {
            {"Label5", "2008 Year", {840, 120, 3735, 615}},
            {"Label1", "Wait", {1440, 840, 1815, 855}},
            {"Label2(0)", "ZOR_Цифровые технологии", {0, 1920, 2295, 1095}},
            {"Label3(0)", "The programmer By", {2400, 1920, 2415, 735}},
            {"Label4(0)", "        PELL", {2280, 2400, 2055, 495}},
        };
        for (const auto& [name, text, bounds] : labels) {
            const auto& label = s.control<ui::Label>(name);
            QCOMPARE(label.caption(), std::string(text));
            QCOMPARE(QRectF(label.left(), label.top(), label.width(), label.height()), bounds);
        }
        const ui::Control& picture = *s.findControl("Image1");
        QCOMPARE(QRectF(picture.left(), picture.top(), picture.width(), picture.height()),
                 QRectF(0, 0, 5160, 3120));
        s.window()->close();  // a splash has no close box: the close is refused
        QVERIFY(opener(bench).splash().exists());
    }

    void creationState() {
        MainWindowBench bench;
        checkCreationState(bench, graphWindow(bench));
        QCOMPARE(graphWindow(bench).caption(), std::string("Генератор случайных графиков. Pell"));
    }

    // One point per 6 ms tick, blue first; the white one moves last, to whole twips;
    // segments and texts all come at the drawing step.
    void placementAndDrawing() {
        MainWindowBench bench;
        graph::GraphWindow& w = opener(bench).graphWindow().show();
        // Each point takes two values, the horizontal one first: left = 840 + 4560 * r and top =
        // 360 + 3720 * r. Green with 0.5 twice lands at 840 + 2280 = 3120 and 360 + 1860 = 2220.
        // The order of the pairs must follow the order of placement.
        bench.draws({0.0f, 0.0f,                // blue
                     0.5f, 0.5f,                // green
                     0.25f, 0.75f,              // cyan
                     0.99999994f, 0.99999994f,  // pink: just inside the plot
                     0.1f, 0.2f,                // black
                     0.3f, 0.4f,                // red
                     0.9999f, 0.00006f});       // white: 5399.544 and 360.2232 rounded
        bench.click(w, "Command1");
        // The click itself shows the white point, at its old place. The six others each wait for
        // their own tick.
        QVERIFY(point(w, "Option2").visible());
        QCOMPARE(at(w, "Option2"), QPointF(840, 480));
        const char* order[] = {"Option7", "Option1", "Option3", "Option4", "Option5", "Option6"};
        for (int step = 0; step < 6; ++step) {
            QVERIFY(!point(w, order[step]).visible());
            bench.advance(6);
            QVERIFY(point(w, order[step]).visible());
            QCOMPARE(bench.text(w, "Label61"), std::string());
            QVERIFY(!w.control<ui::Line>("Line80").visible());
        }
        QCOMPARE(at(w, "Option7"), QPointF(840, 360));
        QCOMPARE(at(w, "Option1"), QPointF(3120, 2220));
        QCOMPARE(at(w, "Option3"), QPointF(1980, 3150));
        // The largest float below 1 must still stay under the far edges, which holds because this
        // point is not rounded. Rounding would put it on 5400 and 4080.
        QVERIFY(point(w, "Option4").left() < 5400 && point(w, "Option4").top() < 4080);
        QCOMPARE(at(w, "Option2"), QPointF(840, 480));
        // The seventh tick, at 42 ms, moves the white point and does the drawing in the same step.
        bench.advance(6);
        QCOMPARE(at(w, "Option2"), QPointF(5400, 360));

        for (const char* segment : kSegments) QVERIFY(w.control<ui::Line>(segment).visible());
        const auto& line78 = w.control<ui::Line>("Line78");  // green to pink
        QCOMPARE(QLineF(line78.x1(), line78.y1(), line78.x2(), line78.y2()),
                 QLineF(at(w, "Option1"), at(w, "Option4")));
        const auto& line80 = w.control<ui::Line>("Line80");  // white to black
        QCOMPARE(QLineF(line80.x1(), line80.y1(), line80.x2(), line80.y2()),
                 QLineF(at(w, "Option2"), at(w, "Option5")));

        QCOMPARE(bench.text(w, "Label49"), std::string("5400"));
        QCOMPARE(bench.text(w, "Label50"), std::string("360"));
        QCOMPARE(bench.text(w, "Label59"), std::string("3120"));
        QCOMPARE(bench.text(w, "Label56"), std::string("3150"));
        double sumX = 0, sumY = 0;
        for (const Row& row : kRows) {
            sumX += std::stod(bench.text(w, row.x));
            sumY += std::stod(bench.text(w, row.y));
        }
        // The window's sum has single precision, so the expected one is rounded to float before
        // comparing. The pink point's fractions make the difference visible.
        QCOMPARE(std::stod(bench.text(w, "Label65")), double(float(sumX)));
        QCOMPARE(std::stod(bench.text(w, "Label67")), double(float(sumY)));
        // The last timer of the chain is off, so a pass draws once and doesn't repeat.
        QVERIFY(!bench.timerOn(w, "Timer7"));
    }

    // Every point lands inside the plot.
    void positionsStayInThePlot() {
        MainWindowBench bench;
        // A fixed seed makes the hundred passes place the same points on each run, so a failure
        // can be repeated.
        bench.services.random.useSeed(99, bench.services.clock);
        graph::GraphWindow& w = opener(bench).graphWindow().show();
        for (int pass = 0; pass < 100; ++pass) {
            bench.click(w, "Command1");
            // Exactly one pass: seven ticks of 6 ms.
            bench.advance(42);
            for (const Row& row : kRows) {
                const QPointF p = at(w, row.option);
                QVERIFY(p.x() >= 840 && p.x() <= 5400 && p.y() >= 360 && p.y() <= 4080);
                // Only the white point may touch the far edges, since rounding can lift 5399.544
                // to 5400.
                if (std::string(row.option) != "Option2") QVERIFY(p.x() < 5400 && p.y() < 4080);
            }
        }
    }

    // On a drawn graph the segments keep the old positions until the new drawing step.
    void generateOnADrawnGraph() {
        MainWindowBench bench;
        graph::GraphWindow& w = opener(bench).graphWindow().show();
        bench.click(w, "Command1");
        bench.advance(42);
        const auto& line81 = w.control<ui::Line>("Line81");
        // A copy of the coordinates, while line81 itself keeps following the control.
        const QLineF before(line81.x1(), line81.y1(), line81.x2(), line81.y2());
        const std::string text = bench.text(w, "Label61");
        // With nothing queued, each draw now gives 0.5, which puts the blue point's left at 840 +
        // 0.5 * 4560 = 3120.
        bench.services.random.setFallback(0.5f);
        bench.click(w, "Command1");
        // Six ticks: six points have moved already, but the drawing step is still 6 ms away.
        bench.advance(36);
        QCOMPARE(QLineF(line81.x1(), line81.y1(), line81.x2(), line81.y2()), before);
        QCOMPARE(bench.text(w, "Label61"), text);
        bench.advance(6);
        QCOMPARE(bench.text(w, "Label61"), std::string("3120"));
    }

    void removal() {
        MainWindowBench bench;
        graph::GraphWindow& w = opener(bench).graphWindow().show();
        bench.click(w, "Command1");
        bench.advance(42);
        const std::string sum = bench.text(w, "Label65");

        bench.boxes().answer(ui::Answer::No);
        bench.click(w, "Command2");
        // After "No" only the question was shown, with no notice of removal.
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
        const auto& question = bench.boxes().shown[0];
        QCOMPARE(question.text, std::string("Вы действительно хотите удалить текущий результат?"));
        QCOMPARE(question.title, std::string("Генератор"));
        QCOMPARE(question.buttons, ui::Buttons::YesNo);
        QCOMPARE(bench.text(w, "Label65"), sum);
        QVERIFY(point(w, "Option7").visible());

        bench.boxes().answer(ui::Answer::Yes);
        bench.click(w, "Command2");
        // One question answered "No", one answered "Yes", and the notice that follows it.
        QCOMPARE(bench.boxes().shown.size(), std::size_t(3));
        const auto& notice = bench.boxes().shown[2];
        QCOMPARE(notice.text, std::string("Результаты удалены"));
        QCOMPARE(notice.title, std::string("Генератор"));
        QCOMPARE(notice.icon, ui::Icon::Information);
        for (const Row& row : kRows) {
            QVERIFY(!point(w, row.option).visible());
            QCOMPARE(bench.text(w, row.x), std::string());
        }
        for (const char* segment : kSegments) QVERIFY(!w.control<ui::Line>(segment).visible());
        QCOMPARE(bench.text(w, "Label65"), std::string());  // empty, not "NO"
        QCOMPARE(bench.text(w, "Label67"), std::string());

        bench.boxes().answer(ui::Answer::Yes);  // an empty plot still asks and reports
        bench.click(w, "Command2");
        QCOMPARE(bench.boxes().shown.size(), std::size_t(5));
    }

    // The pass goes on behind the question; points placed after the removal show again,
    // and the pass still ends with a whole drawing.
    void removalDuringAPass() {
        MainWindowBench bench;
        graph::GraphWindow& w = opener(bench).graphWindow().show();
        bench.click(w, "Command1");
        bench.advance(12);  // blue and green placed
        // The answer takes 10 ms to come, and the timers run on meanwhile.
        bench.boxes().answer(ui::Answer::Yes, 10);
        bench.click(w, "Command2");  // cyan is placed behind the question, then removed
        // The question stood from 12 to 22 ms, so the tick at 18 ms fell behind it.
        QCOMPARE(bench.services.time.now(), 22LL);
        for (const Row& row : kRows) QVERIFY(!point(w, row.option).visible());
        // Up to 42 ms, over the ticks at 24, 30, 36 and 42: pink, black, red and the last step.
        bench.advance(20);
        for (const char* placed : {"Option4", "Option5", "Option6"})
            QVERIFY(point(w, placed).visible());
        // White stays hidden although it moves in the last step, because it is shown by the click
        // alone. The first three were placed before the removal took effect.
        for (const char* removed : {"Option7", "Option1", "Option3", "Option2"})
            QVERIFY(!point(w, removed).visible());
        for (const char* segment : kSegments) QVERIFY(w.control<ui::Line>(segment).visible());
        for (const Row& row : kRows) QVERIFY(!bench.text(w, row.x).empty());
        QVERIFY(!bench.text(w, "Label65").empty());
    }

    void twoPasses() {
        {  // after the first tick: a second pass alongside, each with its own drawing
            MainWindowBench bench;
            graph::GraphWindow& w = opener(bench).graphWindow().show();
            bench.click(w, "Command1");
            bench.advance(6);
            bench.click(w, "Command1");
            bench.services.random.setFallback(0.25f);
            // The first pass ends at 42 ms and draws white at 840 + 0.25 * 4560 = 1980. The
            // second, started at 6 ms, ends at 48 ms, so it takes the new fallback: 840 + 0.75 *
            // 4560 = 4260.
            bench.advance(36);
            QCOMPARE(bench.text(w, "Label49"), std::string("1980"));
            bench.services.random.setFallback(0.75f);
            bench.advance(6);
            QCOMPARE(bench.text(w, "Label49"), std::string("4260"));
        }
        {  // before the first tick: nothing changes
            MainWindowBench bench;
            graph::GraphWindow& w = opener(bench).graphWindow().show();
            bench.click(w, "Command1");
            bench.advance(3);
            bench.click(w, "Command1");
            bench.advance(100);
            // Seven points at two values each: one pass, not two.
            QCOMPARE(bench.services.random.drawn(), 14LL);
        }
    }

    // Cancel and "Yes" the first time: the picture goes and the window turns black.
    void mainWindowColour() {
        MainWindowBench bench;
        app::MainWindow& w = bench.window();
        bench.boxes().pickColor(std::nullopt);
        bench.boxes().answer(ui::Answer::Yes);
        bench.click("Цвет");
        QCOMPARE(bench.boxes().shown.at(0).kind, std::string("color"));
        const auto& question = bench.boxes().shown.at(1);
        QCOMPARE(question.text, std::string("Вы действительно хотите изменить цвет?"));
        QCOMPARE(question.title, std::string("Программа"));
        QCOMPARE(question.buttons, ui::Buttons::YesNo);
        QCOMPARE(question.icon, ui::Icon::None);
        QVERIFY(!w.hasPicture());
        // Cancelling the dialog doesn't stop the change. The question still comes, and "Yes"
        // applies whatever the dialog holds, which is black before any choice.
        QCOMPARE(w.backColor(), ui::Color(0));

        bench.boxes().pickColor(ui::rgb(10, 20, 30));  // chosen, then "No": nothing changes
        bench.boxes().answer(ui::Answer::No);
        bench.click("Цвет");
        QCOMPARE(w.backColor(), ui::Color(0));

        bench.boxes().pickColor(std::nullopt);  // the dialog kept the colour chosen before
        bench.boxes().answer(ui::Answer::Yes);
        bench.click("Цвет");
        QCOMPARE(w.backColor(), ui::rgb(10, 20, 30));
        QVERIFY(!w.hasPicture());
        // Each queued answer was used, so no expected dialog was skipped.
        QCOMPARE(bench.boxes().pending(), std::size_t(0));
    }

    void answeringNoKeepsThePicture() {
        MainWindowBench bench;
        const ui::Color before = bench.window().backColor();
        bench.boxes().pickColor(ui::rgb(1, 2, 3));
        bench.boxes().answer(ui::Answer::No);
        bench.click("Command4");
        bench.click("Цвет");
        QVERIFY(bench.window().hasPicture());
        QCOMPARE(bench.window().backColor(), before);
        // The colour item of the main window clears the flag even when the answer is "No".
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(0));
    }

    // The graph window's dialog is its own and goes with the window.
    void graphWindowColour() {
        MainWindowBench bench;
        bench.boxes().pickColor(ui::rgb(200, 0, 0));
        bench.boxes().answer(ui::Answer::No);
        bench.click("Цвет");  // the main window's dialog now holds red

        graph::GraphWindow* w = &opener(bench).graphWindow().show();
        bench.click("Command4");
        bench.boxes().pickColor(std::nullopt);
        bench.boxes().answer(ui::Answer::Yes);
        bench.click(*w, "Цвет");
        QCOMPARE(w->backColor(), ui::Color(0));  // black: its own dialog, untouched
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(1));

        bench.boxes().pickColor(ui::rgb(0, 0, 200));
        bench.boxes().answer(ui::Answer::Yes);
        bench.click(*w, "Цвет");
        QCOMPARE(w->backColor(), ui::rgb(0, 0, 200));

        bench.closeWindow(*w);
        w = &opener(bench).graphWindow().show();
        QCOMPARE(w->backColor(), ui::rgb(0, 255, 0));
        bench.boxes().pickColor(std::nullopt);
        bench.boxes().answer(ui::Answer::Yes);
        bench.click(*w, "Цвет");
        QCOMPARE(w->backColor(), ui::Color(0));  // a new window's dialog starts black

        bench.boxes().pickColor(std::nullopt);
        bench.boxes().answer(ui::Answer::Yes);
        bench.click("Цвет");
        QCOMPARE(bench.window().backColor(), ui::rgb(200, 0, 0));
    }
};

QTEST_MAIN(GraphTest)
#include "graph_test.moc"
