// What the four panels share: layout, the Generate procedure with its two orders and
// two boxes, the clear buttons and the hidden-trigger flag.
#include <QListWidget>
#include <QtTest>

#include "tests/support/main_window_bench.h"
#include "ui/list_box.h"
#include "ui/text_box.h"

using testing::MainWindowBench;

namespace {

// Puts the digits, symbols, mixed and binary panels through the same checks by way of a table of
// control names. Tests work on a fresh bench: they set up state, queue the answers to coming
// message boxes, click controls by name, then read back texts, boxes, timers and virtual time.
// Panel numbers 0 to 3 index both the name table and the history counts, so the two must keep the
// same order.
struct PanelNames {
    const char* list;
    const char* generate;
    const char* clearResult;
    const char* clearHistory;
    const char* firstCell;
    const char* lastCell;
    const char* firstSlot;
    const char* lastSlot;
};

// Rows are digits, symbols, mixed, binary. Button numbers follow no pattern across panels: clear
// result is Command3 for digits but Command7 for binary.
const PanelNames kPanels[] = {
    {"List2", "Command1", "Command3", "Command4", "CH1", "ch15", "Text1", "Text7"},
    {"List1", "Command5", "Command10", "Command12", "sym1", "sym15", "Text8", "Text14"},
    {"List3", "Command6", "Command11", "Command2", "CS1", "CS15", "Text15", "Text21"},
    {"List4", "Command8", "Command7", "Command9", "odin1", "odin15", "Text22", "Text28"},
};

// Fills only the two ends of the row of cells, enough to show whether a clear covers the whole
// range.
void fillCells(MainWindowBench& bench, const PanelNames& panel, const std::string& text) {
    bench.window().control<ui::TextBox>(panel.firstCell).setText(text);
    bench.window().control<ui::TextBox>(panel.lastCell).setText(text);
}

// Returns a reference into the window, so tests can both set and read the count; it is valid as
// long as the bench lives. The panel number is not checked and must be 0 to 3.
ui::Int16& historyCount(app::MainWindow& w, int panel) {
    ui::Int16* counts[] = {&w.digitsHistoryCount, &w.symbolsHistoryCount, &w.mixedHistoryCount,
                           &w.binaryHistoryCount};
    return *counts[panel];
}

const char* kLengthError = "Укажите нужное число символов.";
// Compared character for character, including the absent blank after the first full stop and the
// doubled question mark, so tidying the wording breaks the tests.
const char* kMemoryFull = "Память программы заполнена.Вы хотите удалить текущую историю??";

}  // namespace

class PanelTest : public QObject {
    Q_OBJECT

private slots:
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRectF>("bounds");
        QTest::newRow("digits heading") << "Label1(0)" << QRectF(120, 720, 2415, 495);
        QTest::newRow("binary heading") << "Label2" << QRectF(8520, 720, 2895, 495);
        QTest::newRow("digits slot 1") << "Text1" << QRectF(0, 1200, 2415, 495);
        QTest::newRow("binary slot 7") << "Text28" << QRectF(8520, 4080, 2535, 495);
        QTest::newRow("symbols clear result") << "Command10" << QRectF(2760, 4560, 2535, 735);
        QTest::newRow("digits list") << "List2" << QRectF(0, 5280, 1095, 255);
        QTest::newRow("mixed list") << "List3" << QRectF(5640, 5280, 1215, 255);
        QTest::newRow("digits clear history") << "Command4" << QRectF(0, 5520, 1095, 615);
        QTest::newRow("digits generate") << "Command1" << QRectF(1080, 5280, 1335, 855);
        QTest::newRow("symbols generate") << "Command5" << QRectF(3840, 5280, 1455, 855);
        QTest::newRow("mixed generate") << "Command6" << QRectF(6840, 5280, 1335, 855);
        QTest::newRow("digits cell 4") << "Ch4" << QRectF(1440, 6120, 495, 495);
        QTest::newRow("mixed cell 7") << "CS7" << QRectF(6120, 6600, 495, 495);
        QTest::newRow("binary cell 15") << "odin15" << QRectF(10440, 7080, 495, 495);
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRectF, bounds);
        MainWindowBench bench;
        const ui::Control& control = *bench.window().findControl(name.toStdString());
        QCOMPARE(QRectF(control.left(), control.top(), control.width(), control.height()), bounds);
    }

    void cellsAndSlotsAreReadOnly() {
        MainWindowBench bench;
        for (const auto& panel : kPanels) {
            for (const char* name :
                 {panel.firstCell, panel.lastCell, panel.firstSlot, panel.lastSlot})
                QVERIFY(bench.locked(name));
            auto& list = bench.window().control<ui::ListBox>(panel.list);
            QCOMPARE(list.count(), 15);
            // Fifteen lengths are offered but none is chosen at the start; the length error tests
            // depend on this.
            QCOMPARE(list.text(), std::string());
        }
    }

    // Once chosen, a length stays chosen: Ctrl+click on it does not empty the list, which
    // would leave a run without a length to stop at; the click that brings the list in
    // included.
    void aChosenLengthStaysChosen() {
        MainWindowBench bench;
        bench.choose("List2", " 5");
        QWidget* box = bench.window().findControl("List2")->widget();
        QWidget* top = box->window();
        const QPoint row = box->mapTo(top, QPoint(box->width() / 4, box->height() / 2));
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::ControlModifier, row);
            QVERIFY(qobject_cast<QListWidget*>(bench.window().findControl("List2")->widget()));
            QCOMPARE(bench.window().control<ui::ListBox>("List2").text(), std::string(" 5"));
        }
    }

    // Nothing chosen: the error box, no run, and the rest of the procedure still runs.
    void lengthErrorInEveryPanel() {
        for (int p = 0; p < 4; ++p) {
            const auto& panel = kPanels[p];
            MainWindowBench bench;
            // Old text in the cells makes the rest of the procedure visible: finding them empty
            // after the error box shows that the clearing still took place.
            fillCells(bench, panel, "7");
            bench.click(panel.generate);
            QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
            const auto& box = bench.boxes().shown[0];
            QCOMPARE(box.text, std::string(kLengthError));
            QCOMPARE(box.title, std::string("Ошибка!"));
            QCOMPARE(box.buttons, ui::Buttons::Ok);
            QCOMPARE(box.icon, ui::Icon::Error);
            QCOMPARE(bench.text(panel.firstCell), std::string());
            QCOMPARE(bench.text(panel.lastCell), std::string());
            // Gives a run started by mistake time to show itself in the first cell or the first
            // slot.
            bench.advance(3000);
            QCOMPARE(bench.text(panel.firstCell), std::string());
            QCOMPARE(bench.text(panel.firstSlot), std::string());
        }
    }

    // With a full history and no length: the digits panel checks the length first, the
    // mixed panel asks about memory first.
    void boxOrderWithFullHistory_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("digits") << 0 << QStringList{kLengthError, kMemoryFull};
        QTest::newRow("symbols") << 1 << QStringList{kLengthError, kMemoryFull};
        QTest::newRow("mixed") << 2 << QStringList{kMemoryFull, kLengthError};
        QTest::newRow("binary") << 3 << QStringList{kLengthError, kMemoryFull};
    }
    void boxOrderWithFullHistory() {
        QFETCH(int, panel);
        QFETCH(QStringList, boxes);
        MainWindowBench bench;
        // Seven is a full history, one result for each slot, and makes Generate ask about memory.
        historyCount(bench.window(), panel) = 7;
        bench.boxes().answer(ui::Answer::No);
        bench.click(kPanels[panel].generate);
        QStringList shown;
        for (const auto& box : bench.boxes().shown) shown << QString::fromStdString(box.text);
        QCOMPARE(shown, boxes);
        // The lists were just found equal, so the question's place in the expected list is also
        // its place among the boxes shown: 0 for the mixed panel, 1 for the others.
        const auto& question = bench.boxes().shown[boxes.indexOf(kMemoryFull)];
        QCOMPARE(question.title, std::string("Ошибка.Память."));
        QCOMPARE(question.buttons, ui::Buttons::YesNo);
        QCOMPARE(question.icon, ui::Icon::None);
    }

    // A person reads the memory-full question for seconds: the run starts when "Да" is
    // answered, from the first cell, and its whole result is filed into the first slot.
    void questionHeldOpenFilesTheWholeResult_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("length");
        // Four panels by two lengths give eight rows, named like "Command1 5". The blank in front
        // belongs to the list entry and has to be kept when choosing it.
        for (int p = 0; p < 4; ++p)
            for (const char* length : {" 5", " 15"})
                QTest::newRow((std::string(kPanels[p].generate) + length).c_str()) << p << length;
    }
    void questionHeldOpenFilesTheWholeResult() {
        QFETCH(int, panel);
        QFETCH(QString, length);
        const auto& names = kPanels[panel];
        MainWindowBench bench;
        bench.services.random.setFallback(0.99f);  // every settle poll settles at once
        historyCount(bench.window(), panel) = 7;
        bench.window().control<ui::TextBox>(names.lastSlot).setText("старое");
        bench.choose(names.list, length.toStdString());
        // The box stays open for 2500 ms of virtual time before Yes comes back, so timers get a
        // chance to run in the meantime.
        bench.boxes().answer(ui::Answer::Yes, 2500);
        bench.click(names.generate);
        QCOMPARE(bench.services.time.now(), 2500LL);
        // Still empty after 2500 ms: no cell was placed while the question was open.
        QCOMPARE(bench.text(names.firstCell), std::string());
        bench.advance(6000);
        const QString filed = QString::fromStdString(bench.text(names.firstSlot));
        // Counted on the QString because Cyrillic letters take two bytes each in the UTF-8
        // std::string. For " 15" the trimmed length is 15, so a result cut short fails here.
        QCOMPARE(filed.size(), length.trimmed().toInt());
        // Yes took the count from 7 to 0, and filing this one result made it 1.
        QCOMPARE(historyCount(bench.window(), panel), ui::Int16(1));
        QCOMPARE(bench.text(names.lastSlot), std::string());
    }

    void memoryFullAnswers() {
        for (const bool yes : {true, false}) {
            for (int p = 0; p < 4; ++p) {
                const auto& panel = kPanels[p];
                MainWindowBench bench;
                bench.window().control<ui::TextBox>(panel.firstSlot).setText("старое");
                bench.window().control<ui::TextBox>(panel.lastSlot).setText("старое");
                historyCount(bench.window(), p) = 7;
                fillCells(bench, panel, "5");
                bench.choose(panel.list, " 4");
                bench.boxes().answer(yes ? ui::Answer::Yes : ui::Answer::No);
                bench.click(panel.generate);
                const std::string kept = yes ? "" : "старое";
                QCOMPARE(bench.text(panel.firstSlot), kept);
                QCOMPARE(bench.text(panel.lastSlot), kept);
                // No virtual time passes after the click, so nothing has been filed yet and Yes
                // leaves exactly 0. After No the count stays at 7.
                QCOMPARE(historyCount(bench.window(), p), ui::Int16(yes ? 0 : 7));
                // The cells are emptied whichever answer is given; only the history depends on it.
                QCOMPARE(bench.text(panel.firstCell), std::string());
                QCOMPARE(bench.text(panel.lastCell), std::string());
            }
        }
    }

    // Clear result empties the cells only; clear history the slots and the count only.
    void clearButtons() {
        for (int p = 0; p < 4; ++p) {
            const auto& panel = kPanels[p];
            MainWindowBench bench;
            fillCells(bench, panel, "1");
            bench.window().control<ui::TextBox>(panel.firstSlot).setText("111");
            historyCount(bench.window(), p) = 1;
            bench.click(panel.clearResult);
            QCOMPARE(bench.text(panel.firstCell), std::string());
            QCOMPARE(bench.text(panel.lastCell), std::string());
            QCOMPARE(bench.text(panel.firstSlot), std::string("111"));
            // Filled again because the first button emptied them; otherwise the last check could
            // not tell whether clear history touches the cells.
            fillCells(bench, panel, "1");
            bench.click(panel.clearHistory);
            QCOMPARE(bench.text(panel.firstSlot), std::string());
            QCOMPARE(historyCount(bench.window(), p), ui::Int16(0));
            QCOMPARE(bench.text(panel.firstCell), std::string("1"));
        }
    }

    // The digits panel's clear history arms the trigger; only the binary panel's clear
    // result right after it unlocks Text1 and starts the poll.
    void hiddenTriggerFlag_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<int>("flag");
        // Reading the flag does not use it up: it is still 1 afterwards, which is why a second
        // read further down changes nothing.
        QTest::newRow("arm then read") << QStringList{"Command4", "Command7"} << true << 1;
        QTest::newRow("read alone") << QStringList{"Command7"} << false << 0;
        // No length is chosen here, so Generate only shows its error box, and yet it disarms the
        // trigger.
        QTest::newRow("generate between")
            << QStringList{"Command4", "Command1", "Command7"} << false << 0;
        QTest::newRow("other clear history between")
            << QStringList{"Command4", "Command9", "Command7"} << false << 0;
        QTest::newRow("other clear result between")
            << QStringList{"Command4", "Command11", "Command7"} << false << 0;
        QTest::newRow("clock label between")
            << QStringList{"Command4", "Label7", "Command7"} << false << 0;
        QTest::newRow("menu between")
            << QStringList{"Command4", "Инструкция", "Command7"} << false << 0;
        // The exception among the clicks in between: this label leaves the flag set, whereas
        // Label7 clears it.
        QTest::newRow("contact label leaves it")
            << QStringList{"Command4", "Label3", "Command7"} << true << 1;
        QTest::newRow("read twice") << QStringList{"Command4", "Command7", "Command7"} << true << 1;
        // Order matters: the read finds nothing armed, and arming afterwards sets the flag without
        // unlocking Text1.
        QTest::newRow("arm after") << QStringList{"Command7", "Command4"} << false << 1;
    }
    void hiddenTriggerFlag() {
        QFETCH(QStringList, clicks);
        QFETCH(bool, unlocked);
        QFETCH(int, flag);
        MainWindowBench bench;
        // All clicks go to one window, since the flag lives there between them.
        for (const QString& name : clicks) bench.click(name.toStdString());
        QCOMPARE(bench.locked("Text1"), !unlocked);
        QCOMPARE(bench.timerOn("Timer5"), unlocked);
        QCOMPARE(bench.window().hiddenTriggerArmed, ui::Int16(flag));
        // Only the first slot is opened for typing; its neighbour must stay locked in every case.
        QVERIFY(bench.locked("Text2"));
    }

    // Unlike the buttons above, a choice in the list between arming and reading does not disarm
    // the trigger.
    void choosingALengthLeavesTheFlag() {
        MainWindowBench bench;
        bench.click("Command4");
        bench.choose("List2", " 3");
        bench.click("Command7");
        QVERIFY(!bench.locked("Text1"));
    }
};

// The panels are made of real widgets, so the tests need a full application object.
QTEST_MAIN(PanelTest)
#include "panel_test.moc"
