// The mixed panel: letter and digit steps every 5 ms, the hand-over one time in four,
// the equality stop, the extra letter step and the memory question before the run.
#include <QtTest>

#include "tests/support/generator_steps.h"

using testing::MainWindowBench;

namespace {

const testing::PanelSteps& kPanel = testing::kMixedPanel;

// Draws for one cell: the choice, then the character.
constexpr float kLetterChoice = 0.0f;
constexpr float kDigitChoice = 0.8f;
float digit(int d) {
    return d / 9.0f;
}

}  // namespace

class MixedGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void oneLetter() {
        MainWindowBench bench;
        bench.draws({kLetterChoice, 0.25f});
        kPanel.start(bench, " 1");
        QCOMPARE(kPanel.cells(bench), std::string());
        bench.advance(5);
        QCOMPARE(bench.text("CS1"), std::string("Р"));
        QVERIFY(!kPanel.running(bench));
        bench.advance(999);
        QCOMPARE(bench.text("Text15"), std::string());
        bench.advance(1);
        QCOMPARE(bench.text("Text15"), std::string("Р"));
        QCOMPARE(bench.window().mixedHistoryCount, ui::Int16(1));
    }

    // A digit that completes the result hands back to the letter step once more; that
    // step places nothing, stops the pair again and leaves the filing time as it was.
    void digitCompletesTheResult_data() {
        QTest::addColumn<float>("extraChoice");
        QTest::newRow("extra step would place a letter") << kLetterChoice;
        QTest::newRow("extra step would hand over") << kDigitChoice;
    }
    void digitCompletesTheResult() {
        QFETCH(float, extraChoice);
        MainWindowBench bench;
        bench.draws({kDigitChoice, digit(5), extraChoice, 0.5f});
        kPanel.start(bench, " 1");
        bench.advance(5);  // the hand-over
        QVERIFY(!bench.timerOn("Timer1") && bench.timerOn("Timer2"));
        QCOMPARE(bench.text("CS1"), std::string());
        bench.advance(5);  // the digit, the stop, and the letter step on again
        QCOMPARE(bench.text("CS1"), std::string("5"));
        QVERIFY(bench.timerOn("Timer1") && bench.timerOn("Timer3"));
        bench.advance(5);
        QVERIFY(!kPanel.running(bench));
        QCOMPARE(kPanel.cells(bench), std::string("5"));
        QCOMPARE(bench.services.random.pending(), std::size_t(1));  // only the choice was drawn
        bench.advance(994);
        QCOMPARE(bench.text("Text15"), std::string());
        bench.advance(1);  // 1000 ms after the stop in the digit step
        QCOMPARE(bench.text("Text15"), std::string("5"));
    }

    // 2 r rounded to even: 0.5 gives a letter, 1.5 a digit.
    void choiceDraw_data() {
        QTest::addColumn<float>("choice");
        QTest::addColumn<bool>("digitStep");
        QTest::newRow("0.25 ties to 0") << 0.25f << false;
        QTest::newRow("just below 0.75") << 0.7499999f << false;
        QTest::newRow("0.75 ties to 2") << 0.75f << true;
        QTest::newRow("top") << 0.99999994f << true;
    }
    void choiceDraw() {
        QFETCH(float, choice);
        QFETCH(bool, digitStep);
        MainWindowBench bench;
        bench.draws({choice, 0.0f});
        kPanel.start(bench, " 3");
        bench.advance(5);
        QCOMPARE(bench.timerOn("Timer2"), digitStep);
        QCOMPARE(bench.text("CS1"), std::string(digitStep ? "" : "И"));
    }

    void mixedRunsOfSeveralLengths() {
        MainWindowBench bench;
        bench.draws({kLetterChoice, 0.99999994f, kDigitChoice, digit(9), kLetterChoice, 0.05f});
        kPanel.start(bench, " 3");
        bench.advance(100);
        QCOMPARE(kPanel.cells(bench), std::string("ж9К"));
        bench.advance(1000);
        QCOMPARE(bench.text("Text15"), std::string("ж9К"));

        kPanel.start(bench, " 15");  // unscripted draws give letters И, one every 5 ms
        bench.advance(74);
        QCOMPARE(bench.window().mixedPos, ui::Int16(14));
        bench.advance(1);
        QCOMPARE(kPanel.cells(bench), std::string("ИИИИИИИИИИИИИИИ"));
        QVERIFY(!kPanel.running(bench));
        bench.advance(1000);
        QCOMPARE(bench.text("Text16"), kPanel.cells(bench));
    }

    // The question comes before the run starts: nothing is placed while it is open.
    void memoryQuestionBeforeTheRun() {
        MainWindowBench bench;
        bench.window().mixedHistoryCount = 7;
        bench.window().control<ui::TextBox>("Text21").setText("старое");
        bench.boxes().answer(ui::Answer::Yes, 50);
        kPanel.start(bench, " 2");
        QCOMPARE(bench.boxes().shown.size(), std::size_t(1));
        QCOMPARE(bench.services.time.now(), 50LL);
        QCOMPARE(kPanel.cells(bench), std::string());
        QCOMPARE(bench.text("Text21"), std::string());
        QVERIFY(bench.timerOn("Timer1"));
        bench.advance(10);
        bench.advance(1000);
        QCOMPARE(bench.text("Text15"), std::string("ИИ"));
    }

    void fullHistoryAnsweredNo() {
        MainWindowBench bench;
        bench.window().mixedHistoryCount = 7;
        bench.boxes().answer(ui::Answer::No);
        kPanel.start(bench, " 2");
        bench.advance(1010);
        QCOMPARE(kPanel.cells(bench), std::string("ИИ"));
        QCOMPARE(bench.text("Text15"), std::string());
        QCOMPARE(bench.window().mixedHistoryCount, ui::Int16(7));
    }

    void lengthChangedMidRun() {
        {  // equal to the characters placed: the next tick ends the run without placing
            MainWindowBench bench;
            kPanel.start(bench, " 5");
            bench.advance(10);
            bench.choose("List3", " 2");
            bench.advance(5);
            QVERIFY(!kPanel.running(bench));
            QCOMPARE(kPanel.cells(bench), std::string("ИИ"));
        }
        {  // larger: on to the new length
            MainWindowBench bench;
            kPanel.start(bench, " 2");
            bench.advance(5);
            bench.choose("List3", " 4");
            bench.advance(100);
            QCOMPARE(kPanel.cells(bench), std::string("ИИИИ"));
            bench.advance(1000);
            QCOMPARE(bench.text("Text15"), std::string("ИИИИ"));
        }
        {  // smaller: through the last cell, then the steps idle until 15 is chosen
            MainWindowBench bench;
            kPanel.start(bench, " 5");
            bench.advance(15);
            bench.choose("List3", " 2");
            bench.advance(2000);
            QCOMPARE(bench.window().mixedPos, ui::Int16(15));
            QVERIFY(kPanel.running(bench));
            QCOMPARE(bench.text("Text15"), std::string());
            bench.choose("List3", " 15");
            bench.advance(10);
            QVERIFY(!kPanel.running(bench));
            bench.advance(1000);
            QCOMPARE(bench.text("Text15"), std::string("ИИИИИИИИИИИИИИИ"));
        }
    }

    void clearResultAndGenerateDuringARun() {
        MainWindowBench bench;
        kPanel.start(bench, " 4");
        bench.advance(10);
        bench.click("Command11");
        QCOMPARE(kPanel.cells(bench), std::string());
        bench.draws({kLetterChoice, 0.25f, kLetterChoice, 0.25f});
        bench.advance(1010);
        QCOMPARE(bench.text("Text15"), std::string("РР"));

        // Generate while the digit step is on: both steps run until the digit step's tick.
        bench.draws({kDigitChoice});
        kPanel.start(bench, " 3");
        bench.advance(5);
        QVERIFY(bench.timerOn("Timer2"));
        bench.draws({digit(1)});
        kPanel.start(bench, " 3");
        QVERIFY(bench.timerOn("Timer1") && bench.timerOn("Timer2"));
        QCOMPARE(bench.window().mixedPos, ui::Int16(0));
        bench.advance(5);  // the digit step ticks first, then the letter step
        QCOMPARE(kPanel.cells(bench), std::string("1И"));
        QVERIFY(bench.timerOn("Timer1") && !bench.timerOn("Timer2"));
        bench.advance(1010);
        QCOMPARE(bench.text("Text16"), std::string("1ИИ"));
    }
};

QTEST_MAIN(MixedGeneratorTest)
#include "mixed_generator_test.moc"
