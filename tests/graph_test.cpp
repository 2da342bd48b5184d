// The graph generator: the splash and the open-once guard, the placement chain and the
// drawing, removal, and the colour choosers of the graph and main windows.
#include <QtTest>

#include "tests/support/main_window_bench.h"
#include "ui/line.h"
#include "ui/option_button.h"

using testing::MainWindowBench;

namespace {

graph::GraphOpener& opener(MainWindowBench& bench) {
    return bench.window().graph();
}
graph::GraphWindow& graphWindow(MainWindowBench& bench) {
    return opener(bench).graphWindow().get();
}
graph::WaitSplash& splash(MainWindowBench& bench) {
    return opener(bench).splash().get();
}

const ui::OptionButton& point(graph::GraphWindow& w, const char* name) {
    return w.control<ui::OptionButton>(name);
}
QPointF at(graph::GraphWindow& w, const char* name) {
    return {point(w, name).left(), point(w, name).top()};
}

// The points in the row order of the coordinates panel, with their value labels.
struct Row {
    const char* option;
    const char* x;
    const char* y;
};
const Row kRows[] = {{"Option2", "Label49", "Label50"}, {"Option5", "Label51", "Label52"},
                     {"Option6", "Label53", "Label54"}, {"Option3", "Label55", "Label56"},
                     {"Option4", "Label57", "Label58"}, {"Option1", "Label59", "Label60"},
                     {"Option7", "Label61", "Label62"}};
const char* kSegments[] = {"Line75", "Line77", "Line78", "Line79", "Line80", "Line81"};

const char* kAlreadyOpen = "Один генератор уже открыт.";

void checkCreationState(MainWindowBench& bench, graph::GraphWindow& w) {
    QCOMPARE(w.backColor(), ui::Color(0x0000FF00));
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
        QVERIFY(opener(bench).graphWindow().exists());
        QVERIFY(!graphWindow(bench).isVisible());
        QCOMPARE(graphWindow(bench).openMarker(), std::string("C"));
        auto& wait = splash(bench).control<ui::Label>("Label1");
        QVERIFY(wait.visible());
        for (int tick = 1; tick <= 8; ++tick) {
            bench.advance(100);
            QCOMPARE(wait.visible(), tick % 2 == 0);
            QCOMPARE(graphWindow(bench).openMarker(), std::string("ок"));
            QVERIFY(!graphWindow(bench).isVisible());
            QCOMPARE(splash(bench).splashTicks, ui::Int16(tick));
        }
        bench.advance(100);
        QVERIFY(!wait.visible());
        QVERIFY(graphWindow(bench).isVisible());
        QVERIFY(!splash(bench).isVisible());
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
        bench.advance(50);
        bench.click("график(3)");  // after the first tick: refused
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
        const auto& box = bench.boxes().shown[0];
        QCOMPARE(box.text, std::string(kAlreadyOpen));
        QCOMPARE(box.title, std::string("Программа"));
        QCOMPARE(box.icon, ui::Icon::Information);
        bench.advance(800);
        QVERIFY(graphWindow(bench).isVisible());
        bench.click("график(3)");  // open: refused
        QCOMPARE(bench.boxes().shown.size(), std::size_t(2));
        QVERIFY(!splash(bench).isVisible());
    }

    // Closing discards the window; the next opening creates it afresh, and the splash,
    // kept from before, blinks in the opposite phase.
    void laterOpening() {
        MainWindowBench bench;
        bench.click("график(3)");
        bench.advance(900);
        graph::GraphWindow& first = graphWindow(bench);
        bench.click(first, "Command1");
        bench.advance(100);
        bench.closeWindow(first);
        QVERIFY(!opener(bench).graphWindow().exists());

        bench.click("график(3)");
        checkCreationState(bench, graphWindow(bench));
        auto& wait = splash(bench).control<ui::Label>("Label1");
        QVERIFY(!wait.visible());
        bench.advance(100);
        QVERIFY(wait.visible());
        bench.advance(799);
        QVERIFY(!graphWindow(bench).isVisible());
        bench.advance(1);
        QVERIFY(graphWindow(bench).isVisible());
        QCOMPARE(bench.boxes().shown.size(), std::size_t(0));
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
        bench.draws({0.0f, 0.0f,                // blue
                     0.5f, 0.5f,                // green
                     0.25f, 0.75f,              // cyan
                     0.99999994f, 0.99999994f,  // pink: just inside the plot
                     0.1f, 0.2f,                // black
                     0.3f, 0.4f,                // red
                     0.9999f, 0.00006f});       // white: 5399.544 and 360.2232 rounded
        bench.click(w, "Command1");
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
        QVERIFY(point(w, "Option4").left() < 5400 && point(w, "Option4").top() < 4080);
        QCOMPARE(at(w, "Option2"), QPointF(840, 480));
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
        QCOMPARE(std::stod(bench.text(w, "Label65")), double(float(sumX)));
        QCOMPARE(std::stod(bench.text(w, "Label67")), double(float(sumY)));
        QVERIFY(!bench.timerOn(w, "Timer7"));
    }

    // Every point lands inside the plot.
    void positionsStayInThePlot() {
        MainWindowBench bench;
        bench.services.random.useSeed(99, bench.services.clock);
        graph::GraphWindow& w = opener(bench).graphWindow().show();
        for (int pass = 0; pass < 100; ++pass) {
            bench.click(w, "Command1");
            bench.advance(42);
            for (const Row& row : kRows) {
                const QPointF p = at(w, row.option);
                QVERIFY(p.x() >= 840 && p.x() <= 5400 && p.y() >= 360 && p.y() <= 4080);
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
        const QLineF before(line81.x1(), line81.y1(), line81.x2(), line81.y2());
        const std::string text = bench.text(w, "Label61");
        bench.services.random.setFallback(0.5f);
        bench.click(w, "Command1");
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
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
        const auto& question = bench.boxes().shown[0];
        QCOMPARE(question.text, std::string("Вы действительно хотите удалить текущий результат?"));
        QCOMPARE(question.title, std::string("Генератор"));
        QCOMPARE(question.buttons, ui::Buttons::YesNo);
        QCOMPARE(bench.text(w, "Label65"), sum);
        QVERIFY(point(w, "Option7").visible());

        bench.boxes().answer(ui::Answer::Yes);
        bench.click(w, "Command2");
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
        bench.boxes().answer(ui::Answer::Yes, 10);
        bench.click(w, "Command2");  // cyan is placed behind the question, then removed
        QCOMPARE(bench.services.time.now(), 22LL);
        for (const Row& row : kRows) QVERIFY(!point(w, row.option).visible());
        bench.advance(20);
        for (const char* placed : {"Option4", "Option5", "Option6"})
            QVERIFY(point(w, placed).visible());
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
        QCOMPARE(w->backColor(), ui::Color(0x0000FF00));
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
