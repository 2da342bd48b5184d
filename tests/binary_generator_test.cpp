// The binary panel: flicker between "0" and "1", both halves of the pair switching the
// poll on, and a stop at any length not above the position.
#include <QtTest>

#include "tests/support/generator_steps.h"

using testing::MainWindowBench;

namespace {

const testing::PanelSteps& kPanel = testing::kBinaryPanel;

constexpr float kOne = 0.9f;
constexpr float kZero = 0.1f;

}  // namespace

class BinaryGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    // r is rounded to even: exactly 0.5 gives "0".
    void digitDraw_data() {
        QTest::addColumn<float>("draw");
        QTest::addColumn<QString>("bit");
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("half") << 0.5f << "0";
        QTest::newRow("just above half") << 0.50000006f << "1";
        QTest::newRow("top") << 0.99999994f << "1";
    }
    void digitDraw() {
        QFETCH(float, draw);
        QFETCH(QString, bit);
        MainWindowBench bench;
        kPanel.start(bench, " 1");
        bench.draws({draw});
        bench.advance(100);  // flicker
        QCOMPARE(QString::fromStdString(bench.text("odin1")), bit);
        bench.draws({testing::kSettle, draw});
        bench.advance(12);  // settle
        bench.advance(1000);
        QCOMPARE(QString::fromStdString(bench.text("Text22")), bit);
    }

    // Every flicker tick, from either half, switches the settle poll back on.
    void bothHalvesStartThePoll() {
        MainWindowBench bench;
        kPanel.start(bench, " 3");
        kPanel.settleNext(bench, {kOne});
        QVERIFY(!bench.timerOn("od3") && bench.timerOn("OD1"));
        bench.advance(88);  // the OD1 tick
        QVERIFY(bench.timerOn("od3") && bench.timerOn("OD") && !bench.timerOn("OD1"));
        QCOMPARE(bench.text("odin2"), std::string("0"));
    }

    void runsOfSeveralLengths_data() {
        QTest::addColumn<int>("length");
        for (int n : {1, 7, 15}) QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void runsOfSeveralLengths() {
        QFETCH(int, length);
        MainWindowBench bench;
        kPanel.start(bench, " " + std::to_string(length));
        std::string expected;
        for (int k = 0; k < length; ++k) {
            kPanel.settleNext(bench, {k % 3 ? kZero : kOne});
            expected += k % 3 ? "0" : "1";
        }
        QVERIFY(!kPanel.running(bench));
        QCOMPARE(bench.window().binaryPos, ui::Int16(length));
        bench.advance(1000);
        QCOMPARE(bench.text("Text22"), expected);
    }

    void lengthChangedMidRun() {
        for (const char* chosen : {" 2", " 3"}) {
            // At or below the position: the next poll stops the run, and the flickering
            // cell's digit is filed with the settled ones.
            MainWindowBench bench;
            kPanel.start(bench, " 5");
            for (int k = 0; k < 3; ++k) kPanel.settleNext(bench, {kOne});
            bench.choose("List4", chosen);
            bench.advance(88);
            QVERIFY(kPanel.running(bench));
            bench.advance(12);
            QVERIFY(!kPanel.running(bench));
            bench.advance(1000);
            QCOMPARE(bench.text("Text22"), std::string("1110"));
        }
        {  // larger: on to the new length
            MainWindowBench bench;
            kPanel.start(bench, " 2");
            kPanel.settleNext(bench, {kOne});
            bench.choose("List4", " 4");
            for (int k = 1; k < 4; ++k) kPanel.settleNext(bench, {kOne});
            bench.advance(1000);
            QCOMPARE(bench.text("Text22"), std::string("1111"));
        }
    }

    void clearResultAndGenerateDuringARun() {
        MainWindowBench bench;
        kPanel.start(bench, " 3");
        kPanel.settleNext(bench, {kOne});
        bench.click("Command7");
        QCOMPARE(kPanel.cells(bench), std::string());
        kPanel.settleNext(bench, {kOne});
        kPanel.settleNext(bench, {kOne});
        bench.advance(1000);
        QCOMPARE(bench.text("Text22"), std::string("11"));

        kPanel.start(bench, " 2");
        kPanel.settleNext(bench, {kOne});
        bench.advance(30);
        QVERIFY(bench.timerOn("OD1"));
        kPanel.start(bench, " 2");  // both halves on until the pair's next tick
        QVERIFY(bench.timerOn("OD") && bench.timerOn("OD1"));
        QCOMPARE(kPanel.cells(bench), std::string());
        kPanel.settleNext(bench, {kZero});
        kPanel.settleNext(bench, {kZero});
        bench.advance(1000);
        QCOMPARE(bench.text("Text23"), std::string("00"));
    }

    // A full history answered "Нет": the run plays and is never filed, even when the history
    // is emptied before its second is over.
    void historyRules() {
        MainWindowBench bench;
        bench.window().binaryHistoryCount = 7;
        bench.boxes().answer(ui::Answer::No);
        kPanel.start(bench, " 1");
        kPanel.settleNext(bench, {kOne});
        bench.advance(1000);
        QCOMPARE(bench.text("Text22"), std::string());
        QCOMPARE(bench.window().binaryHistoryCount, ui::Int16(7));

        bench.boxes().answer(ui::Answer::No);
        kPanel.start(bench, " 1");
        kPanel.settleNext(bench, {kOne});
        QCOMPARE(kPanel.cells(bench), std::string("1"));
        bench.click("Command9");
        bench.advance(1000);
        QCOMPARE(bench.text("Text22"), std::string());
        QCOMPARE(bench.window().binaryHistoryCount, ui::Int16(0));
    }
};

QTEST_MAIN(BinaryGeneratorTest)
#include "binary_generator_test.moc"
