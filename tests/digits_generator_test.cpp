// The digits panel from click to history: flicker, settle, stop, filing.
#include <QtTest>

#include "tests/support/generator_steps.h"

using testing::MainWindowBench;

namespace {

const testing::PanelSteps& kPanel = testing::kDigitsPanel;

// The cells stand in the order they fill, so kCells[k + 1] is the cell that starts flickering
// after the settle of cell k.
const std::vector<std::string>& kCells = testing::kDigitCells;
using testing::kSettle;

// The draw that gives digit d: round(9 r) = d.
float digit(int d) {
    // digit(3) is about 0.3333, and nine times that lands back at about 3, well clear of the
    // rounding borders at 2.5 and 3.5, so float error cannot tip the digit.
    return d / 9.0f;
}

}  // namespace

// Each test builds its own bench, starts the panel and feeds queued draws while moving time by
// hand, so every tick is exact. CH and chw take turns redrawing the current cell, the CC poll
// decides when its digit is final, and SYM files the finished result one second after the stop.
// Queued draws are used in order, so a test must queue them just before the tick meant to consume
// them.
class DigitsGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    // Length 1: one flicker, one settle, the stop, and a second later the history.
    void oneDigitFromClickToHistory() {
        MainWindowBench bench;
        kPanel.start(bench, " 1");
        QVERIFY(bench.timerOn("CH"));
        bench.advance(99);
        QCOMPARE(bench.text("CH1"), std::string());
        bench.draws({digit(3)});
        bench.advance(1);  // the first flicker
        QCOMPARE(bench.text("CH1"), std::string("3"));
        QVERIFY(bench.timerOn("CC") && bench.timerOn("chw") && !bench.timerOn("CH"));
        // The poll takes the first draw to decide whether to settle and, once it does, the second
        // as the digit. Swapping them would offer 7/9 as the decision, which is below the 8/9
        // threshold.
        bench.draws({kSettle, digit(7)});
        bench.advance(12);  // settles: a fresh draw, not the flicker digit
        QCOMPARE(bench.text("CH1"), std::string("7"));
        QCOMPARE(bench.window().digitsPos, ui::Int16(1));
        for (const char* timer : {"CH", "chw", "CC"}) QVERIFY(!bench.timerOn(timer));
        QVERIFY(bench.timerOn("SYM"));
        // The stop comes before the second cell gets its first flicker, so nothing stray can be
        // filed with the result.
        QCOMPARE(bench.text("CH2"), std::string());
        bench.advance(999);
        QCOMPARE(bench.text("Text1"), std::string());
        bench.advance(1);
        QCOMPARE(bench.text("Text1"), std::string("7"));
        QCOMPARE(bench.window().digitsHistoryCount, ui::Int16(1));
        QVERIFY(!bench.timerOn("SYM"));
        // Filing happens once per run: if SYM kept ticking, the same 7 would turn up in the next
        // slot.
        bench.advance(5000);
        QCOMPARE(bench.text("Text2"), std::string());
    }

    // The poll keeps going across flicker ticks until it settles; 9 r of exactly 8 does not.
    void settleThreshold() {
        MainWindowBench bench;
        kPanel.start(bench, " 1");
        bench.advance(100);
        // Two polls, both refused: the first gives 9 r = 8, the border itself, and the second
        // gives 4.5.
        bench.draws({8 / 9.0f, 0.5f});
        bench.advance(24);
        QCOMPARE(bench.window().digitsPos, ui::Int16(0));
        bench.advance(200);  // flicker ticks redraw the cell; the poll still runs
        QVERIFY(bench.timerOn("CC"));
        // Nine times 0.8889 is 8.0001, just over the border, so this poll settles and takes the
        // next draw as its digit.
        bench.draws({0.8889f, digit(9)});
        bench.advance(12);
        QCOMPARE(bench.text("CH1"), std::string("9"));
        QVERIFY(bench.timerOn("SYM"));
    }

    void runsOfEveryLength_data() {
        QTest::addColumn<int>("length");
        for (int n : {2, 5, 13, 14}) QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void runsOfEveryLength() {
        QFETCH(int, length);
        MainWindowBench bench;
        // List entries carry a leading space, so the length 5 is chosen as " 5".
        kPanel.start(bench, " " + std::to_string(length));
        std::string expected;
        for (int k = 0; k < length; ++k) {
            // Steps of 7 modulo 10 give 3, 0, 7, 4, 1 and so on, so neighbouring cells differ and
            // a digit put in the wrong cell shows up.
            const int d = (k * 7 + 3) % 10;
            expected += std::to_string(d);
            kPanel.settleNext(bench, {digit(d)});
            QCOMPARE(bench.window().digitsPos, ui::Int16(k + 1));
            // A settle moves the position on but leaves the next cell blank until the following
            // flicker tick.
            if (k + 1 < length) QCOMPARE(bench.text(kCells[k + 1]), std::string());
        }
        QVERIFY(bench.timerOn("SYM"));
        for (const char* timer : {"CH", "chw", "CC"}) QVERIFY(!bench.timerOn(timer));
        bench.advance(1000);
        QCOMPARE(bench.text("Text1"), expected);
        QCOMPARE(kPanel.cells(bench), expected);
    }

    // Length 15: the fourteenth settle halts the chain and the fifteenth digit settles
    // in the same tick, never having flickered.
    void fifteenDigits() {
        MainWindowBench bench;
        kPanel.start(bench, " 15");
        for (int k = 0; k < 13; ++k) kPanel.settleNext(bench, {digit(1)});
        QCOMPARE(bench.text("ch14"), std::string());
        // One settle decision covers both digits: the first draw fills ch14 and the second fills
        // ch15.
        kPanel.settleNext(bench, {digit(4), digit(5)});
        QCOMPARE(bench.text("ch14"), std::string("4"));
        QCOMPARE(bench.text("ch15"), std::string("5"));
        // The position counts settles, not filled cells, so it stays at 14 although fifteen digits
        // are shown.
        QCOMPARE(bench.window().digitsPos, ui::Int16(14));
        for (const char* timer : {"CH", "chw", "CC"}) QVERIFY(!bench.timerOn(timer));
        QVERIFY(bench.timerOn("SYM"));
        bench.advance(1000);
        QCOMPARE(bench.text("Text1"), std::string("111111111111145"));
    }

    void sevenRunsFillTheHistoryAndTheEighthAsks() {
        MainWindowBench bench;
        for (int run = 1; run <= 7; ++run) {
            kPanel.start(bench, " 2");
            kPanel.settleNext(bench, {digit(run)});
            kPanel.settleNext(bench, {digit(run)});
            bench.advance(1000);
            const std::string slot = "Text" + std::to_string(run);
            QCOMPARE(bench.text(slot), std::to_string(run) + std::to_string(run));
        }
        QCOMPARE(bench.window().digitsHistoryCount, ui::Int16(7));
        QCOMPARE(bench.boxes().shown.size(), std::size_t(0));

        // The answer has to be queued before the start, because the question is asked during the
        // click itself.
        bench.boxes().answer(ui::Answer::Yes);
        kPanel.start(bench, " 1");
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
        // "Yes" empties all seven slots at once, before the new run has settled anything.
        for (int k = 1; k <= 7; ++k)
            QCOMPARE(bench.text("Text" + std::to_string(k)), std::string());
        kPanel.settleNext(bench, {digit(8)});
        bench.advance(1000);
        QCOMPARE(bench.text("Text1"), std::string("8"));
        QCOMPARE(bench.window().digitsHistoryCount, ui::Int16(1));
    }

    // "No": the run plays, nothing is filed, the question returns next time.
    void fullHistoryAnsweredNo() {
        MainWindowBench bench;
        // Setting the count alone makes the history full, with no need to play seven runs. Text7
        // gets a text so that an overwrite would be noticed.
        bench.window().digitsHistoryCount = 7;
        bench.window().control<ui::TextBox>("Text7").setText("старое");
        bench.boxes().answer(ui::Answer::No);
        kPanel.start(bench, " 1");
        kPanel.settleNext(bench, {digit(2)});
        QCOMPARE(bench.text("CH1"), std::string("2"));
        bench.advance(1000);
        QCOMPARE(bench.text("Text7"), std::string("старое"));
        QCOMPARE(bench.text("Text1"), std::string());
        QCOMPARE(bench.window().digitsHistoryCount, ui::Int16(7));
        QVERIFY(!bench.timerOn("SYM"));
        // Declining left the count at 7, so the next start meets a full history and asks a second
        // time.
        bench.boxes().answer(ui::Answer::No);
        kPanel.start(bench, " 1");
        QCOMPARE(bench.boxes().shown.size(), std::size_t(2));
    }

    void generateDuringARunStartsOver() {
        MainWindowBench bench;
        kPanel.start(bench, " 3");
        kPanel.settleNext(bench, {digit(1)});
        kPanel.settleNext(bench, {digit(2)});
        bench.click("Command1");
        QCOMPARE(bench.window().digitsPos, ui::Int16(0));
        QCOMPARE(kPanel.cells(bench), std::string());
        QVERIFY(bench.timerOn("CH") && bench.timerOn("chw"));  // both halves, briefly
        for (int d : {4, 5, 6}) kPanel.settleNext(bench, {digit(d)});
        bench.advance(1000);
        QCOMPARE(bench.text("Text1"), std::string("456"));
        // The abandoned run, with 1 and 2 settled, never reached its stop and so files nothing.
        QCOMPARE(bench.text("Text2"), std::string());
    }

    void clearResultDuringARun() {
        MainWindowBench bench;
        kPanel.start(bench, " 3");
        kPanel.settleNext(bench, {digit(1)});
        kPanel.settleNext(bench, {digit(2)});
        // This empties the cells but leaves the position at 2. The next digit therefore goes to
        // the third cell and ends the run, and only that digit is left to file.
        bench.click("Command3");
        QCOMPARE(kPanel.cells(bench), std::string());
        kPanel.settleNext(bench, {digit(3)});
        bench.advance(1000);
        QCOMPARE(bench.text("Text1"), std::string("3"));
    }

    // The pending filing files the result its run finished with, not the new run's cells;
    // the new run files whole after it.
    void generateBetweenStopAndFiling() {
        MainWindowBench bench;
        kPanel.start(bench, " 4");
        for (const float draw : {digit(9), digit(8), digit(7), digit(6)})
            kPanel.settleNext(bench, {draw});
        QCOMPARE(kPanel.cells(bench), std::string("9876"));
        // The filing is due 1000 ms after this moment, whatever the second run does in between.
        const long long finished = bench.services.time.now();
        bench.advance(500);
        kPanel.start(bench, " 2");
        kPanel.settleNext(bench, {digit(1)});
        QCOMPARE(kPanel.cells(bench), std::string("1"));
        // The second run has used up part of the second, so the wait is worked out from the clock
        // to stop one millisecond short of the filing.
        bench.advance(finished + 999 - bench.services.time.now());
        QCOMPARE(bench.text("Text1"), std::string());
        bench.advance(1);
        QCOMPARE(bench.text("Text1"), std::string("9876"));
        kPanel.settleNext(bench, {digit(2)});
        bench.advance(1000);
        QCOMPARE(bench.text("Text2"), std::string("12"));
    }

    void clearHistoryBeforeFiling() {
        MainWindowBench bench;
        // With three entries counted, a filing would go to Text4. The clear resets the count but
        // leaves the pending filing alone, so the result lands in Text1.
        bench.window().digitsHistoryCount = 3;
        kPanel.start(bench, " 1");
        kPanel.settleNext(bench, {digit(4)});
        bench.click("Command4");
        bench.advance(1000);
        QCOMPARE(bench.text("Text1"), std::string("4"));
    }

    void lengthChangedMidRun() {
        {  // larger: the run goes on to the new length
            MainWindowBench bench;
            kPanel.start(bench, " 2");
            kPanel.settleNext(bench, {digit(1)});
            bench.choose("List2", " 4");
            for (int d : {2, 3, 4}) kPanel.settleNext(bench, {digit(d)});
            bench.advance(1000);
            QCOMPARE(bench.text("Text1"), std::string("1234"));
        }
        {  // equal to the cells settled: stops at the next poll, with the flickering
           // third cell's digit filed too
            MainWindowBench bench;
            kPanel.start(bench, " 5");
            kPanel.settleNext(bench, {digit(1)});
            kPanel.settleNext(bench, {digit(2)});
            bench.choose("List2", " 2");
            // The last settle came 12 ms after a CH tick. Only CH restarts the poll here, so chw
            // ticks at 88 ms without effect, CH at 188 ms, and the poll finds the length reached
            // at 200 ms.
            bench.advance(199);
            QVERIFY(!bench.timerOn("SYM"));
            bench.advance(1);  // the poll's first tick after the next CH tick
            QVERIFY(bench.timerOn("SYM"));
            bench.advance(1000);
            QCOMPARE(bench.text("Text1"), std::string("120"));
        }
        {  // smaller: on to fourteen cells, then a halt without filing
            MainWindowBench bench;
            kPanel.start(bench, " 5");
            for (int k = 0; k < 3; ++k) kPanel.settleNext(bench, {digit(7)});
            // The stop needs the position to equal the length. At 3 it is already past 2, so the
            // run goes on until the fourteenth cell halts the chain.
            bench.choose("List2", " 2");
            for (int k = 3; k < 14; ++k) kPanel.settleNext(bench, {digit(7)});
            QCOMPARE(bench.window().digitsPos, ui::Int16(14));
            for (const char* timer : {"CH", "chw", "CC", "SYM"}) QVERIFY(!bench.timerOn(timer));
            QCOMPARE(bench.text("ch15"), std::string());
            bench.advance(3000);
            QCOMPARE(bench.text("Text1"), std::string());
        }
        {  // fifteen chosen late: the fourteenth settle brings the fifteenth digit too
            MainWindowBench bench;
            kPanel.start(bench, " 3");
            for (int k = 0; k < 2; ++k) kPanel.settleNext(bench, {digit(2)});
            bench.choose("List2", " 15");
            for (int k = 2; k < 13; ++k) kPanel.settleNext(bench, {digit(2)});
            // The length is read at the fourteenth settle, so a late choice of fifteen still needs
            // the extra draw for the last digit.
            kPanel.settleNext(bench, {digit(2), digit(9)});
            bench.advance(1000);
            QCOMPARE(bench.text("Text1"), std::string("222222222222229"));
        }
    }

    // Over many runs 0 and 9 come half as often as each of 1 to 8.
    void digitWeights() {
        MainWindowBench bench;
        // A fixed seed replaces the queued draws, so the 3000 digits are the same in each
        // execution and the outcome is repeatable.
        bench.services.random.useSeed(2026, bench.services.clock);
        int counts[10] = {};
        int total = 0;
        for (int run = 0; run < 200; ++run) {
            kPanel.start(bench, " 15");
            // SYM switching on marks the stop. The 100 ms step must stay below the filing second,
            // or SYM could go on and off again between two looks.
            for (int ms = 0; !bench.timerOn("SYM"); ms += 100) {
                if (ms > 600000) QFAIL("the run never ended");
                bench.advance(100);
            }
            for (char c : kPanel.cells(bench)) ++counts[c - '0'], ++total;
            QCOMPARE(kPanel.cells(bench).size(), std::size_t(15));
            bench.advance(1000);
            // Clearing after each filing keeps the history from reaching seven entries, at which
            // the next start would ask a question.
            bench.click("Command4");
        }
        // Expected 1/18 and 1/9; 0.012 is over four standard deviations at 3000 digits.
        for (int d = 0; d < 10; ++d) {
            const double share = double(counts[d]) / total;
            // Rounding 9 r gives 3 for values from 2.5 to 3.5, a full ninth of the range, but 0
            // only below 0.5 and 9 only above 8.5, half a ninth each.
            const double expected = (d == 0 || d == 9) ? 1.0 / 18 : 1.0 / 9;
            QVERIFY2(std::abs(share - expected) < 0.012, qPrintable(QString::number(d)));
        }
    }
};

QTEST_MAIN(DigitsGeneratorTest)
#include "digits_generator_test.moc"
