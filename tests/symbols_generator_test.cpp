// The symbols panel from click to history: flickering letters, the two final-letter
// rules, the equality stop and the idle state past a smaller length.
#include <QtTest>

#include "tests/support/generator_steps.h"

using testing::MainWindowBench;

namespace {

const testing::PanelSteps& kPanel = testing::kSymbolsPanel;

}  // namespace

class SymbolsGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void oneLetterFromClickToHistory() {
        MainWindowBench bench;
        kPanel.start(bench, " 1");
        bench.draws({0.99999994f});  // flicker: 200 + 49 = щ, a letter that never stays
        bench.advance(100);
        QCOMPARE(bench.text("sym1"), std::string("щ"));
        QVERIFY(bench.timerOn("SYMV3") && bench.timerOn("SYMV2") && !bench.timerOn("SYMV1"));
        bench.advance(100);  // the other half redraws the same cell; unscripted: И
        QCOMPARE(bench.text("sym1"), std::string("И"));
        kPanel.settleNext(bench, {0.25f});
        QCOMPARE(bench.text("sym1"), std::string("Р"));
        QVERIFY(!kPanel.running(bench));
        QVERIFY(bench.timerOn("SYMV4"));
        bench.advance(1000);
        QCOMPARE(bench.text("Text8"), std::string("Р"));
        QCOMPARE(bench.window().symbolsHistoryCount, ui::Int16(1));
        QVERIFY(!bench.timerOn("SYMV4"));
    }

    // Cells other than the seventh round 30 r to even; the seventh rounds down.
    void finalLetterRules_data() {
        QTest::addColumn<float>("draw");
        QTest::addColumn<QString>("filed");
        QTest::newRow("lowest") << 0.0f << "ИИИИИИИ";
        QTest::newRow("tie 7.5 goes to 8") << 0.25f << "РРРРРРП";
        QTest::newRow("tie 22.5 goes to 22") << 0.75f << "ЮЮЮЮЮЮЮ";
        QTest::newRow("1.5 and a little") << 0.05f << "ККККККЙК";
        QTest::newRow("highest") << 0.99999994f << "жжжжжже";
    }
    void finalLetterRules() {
        QFETCH(float, draw);
        QFETCH(QString, filed);
        MainWindowBench bench;
        const int length = static_cast<int>(filed.size());
        kPanel.start(bench, " " + std::to_string(length));
        for (int k = 0; k < length; ++k) kPanel.settleNext(bench, {draw});
        bench.advance(1000);
        QCOMPARE(QString::fromStdString(bench.text("Text8")), filed);
    }

    void fifteenLetters() {
        MainWindowBench bench;
        kPanel.start(bench, " 15");
        for (int k = 0; k < 15; ++k) kPanel.settleNext(bench, {0.99999994f});
        QCOMPARE(bench.window().symbolsPos, ui::Int16(15));
        bench.advance(1000);
        QCOMPARE(bench.text("Text8"), std::string("жжжжжжежжжжжжжж"));
    }

    void lengthChangedMidRun() {
        {  // larger: on to the new length
            MainWindowBench bench;
            kPanel.start(bench, " 2");
            kPanel.settleNext(bench, {0.0f});
            bench.choose("List1", " 3");
            kPanel.settleNext(bench, {0.25f});
            kPanel.settleNext(bench, {0.05f});
            bench.advance(1000);
            QCOMPARE(bench.text("Text8"), std::string("ИРК"));
        }
        {  // equal to the letters settled: the next stop test, a flicker tick, ends the
           // run and the flicker letter in the next cell is filed too
            MainWindowBench bench;
            kPanel.start(bench, " 5");
            kPanel.settleNext(bench, {0.25f});
            kPanel.settleNext(bench, {0.25f});
            bench.choose("List1", " 2");
            bench.draws({0.5f});
            bench.advance(88);
            QVERIFY(bench.timerOn("SYMV4"));
            QVERIFY(!kPanel.running(bench));
            bench.advance(1000);
            QCOMPARE(bench.text("Text8"), std::string("РРб"));
        }
        {  // smaller: on to the last cell, then ticking without writing until 15 is chosen
            MainWindowBench bench;
            kPanel.start(bench, " 5");
            for (int k = 0; k < 3; ++k) kPanel.settleNext(bench, {0.25f});
            bench.choose("List1", " 2");
            for (int k = 3; k < 15; ++k) kPanel.settleNext(bench, {0.25f});
            QCOMPARE(bench.window().symbolsPos, ui::Int16(15));
            const std::string settled = kPanel.cells(bench);
            bench.advance(3000);
            QVERIFY(kPanel.running(bench));
            QVERIFY(!bench.timerOn("SYMV4"));
            QCOMPARE(kPanel.cells(bench), settled);
            QCOMPARE(bench.text("Text8"), std::string());
            bench.choose("List1", " 15");
            bench.advance(100);
            QVERIFY(!kPanel.running(bench));
            bench.advance(1000);
            QCOMPARE(bench.text("Text8"), std::string("РРРРРРПРРРРРРРР"));
        }
    }

    void clearResultAndGenerateDuringARun() {
        MainWindowBench bench;
        kPanel.start(bench, " 3");
        kPanel.settleNext(bench, {0.25f});
        bench.click("Command10");
        QCOMPARE(kPanel.cells(bench), std::string());
        kPanel.settleNext(bench, {0.0f});
        kPanel.settleNext(bench, {0.05f});
        bench.advance(1000);
        QCOMPARE(bench.text("Text8"), std::string("ИК"));

        kPanel.start(bench, " 2");
        kPanel.settleNext(bench, {0.0f});
        kPanel.start(bench, " 2");  // starts over from the first cell
        QCOMPARE(bench.window().symbolsPos, ui::Int16(0));
        QCOMPARE(kPanel.cells(bench), std::string());
        kPanel.settleNext(bench, {0.25f});
        kPanel.settleNext(bench, {0.25f});
        bench.advance(1000);
        QCOMPARE(bench.text("Text9"), std::string("РР"));
    }

    void historyRules() {
        MainWindowBench bench;
        bench.window().symbolsHistoryCount = 4;
        kPanel.start(bench, " 1");
        kPanel.settleNext(bench, {0.0f});
        bench.click("Command12");  // cleared before filing: the result goes to slot 1
        bench.advance(1000);
        QCOMPARE(bench.text("Text8"), std::string("И"));

        bench.window().symbolsHistoryCount = 7;
        bench.boxes().answer(ui::Answer::No);
        kPanel.start(bench, " 1");
        kPanel.settleNext(bench, {0.25f});
        QCOMPARE(bench.text("sym1"), std::string("Р"));
        bench.advance(1000);
        QCOMPARE(bench.text("Text8"), std::string("И"));
        QCOMPARE(bench.text("Text9"), std::string());
        QCOMPARE(bench.window().symbolsHistoryCount, ui::Int16(7));
    }
};

QTEST_MAIN(SymbolsGeneratorTest)
#include "symbols_generator_test.moc"
