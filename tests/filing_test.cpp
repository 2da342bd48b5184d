// Runs that follow one another within the filing second, in all four panels: each run is
// filed a second after its own end, with its own result, in the order the runs finished,
// unless the user declined to keep it.
#include <QtTest>
#include <string>

#include "tests/support/generator_steps.h"
#include "ui/text_box.h"

using testing::MainWindowBench;
using testing::PanelSteps;

namespace {

struct FilingPanel {
    const PanelSteps* steps;
    const char* clearResult;
    int firstSlot;  // Text1, Text8, ...
    ui::Int16 app::MainWindow::*position;
    ui::Int16 app::MainWindow::*historyCount;
    // Draws that settle every poll at once and end the run cleanly, and a second set that
    // gives other characters where the panel can, so that two runs' results differ.
    float draw;
    float otherDraw;
};

const FilingPanel kFilingPanels[] = {
    {&testing::kDigitsPanel, "Command3", 1, &app::MainWindow::digitsPos,
     &app::MainWindow::digitsHistoryCount, 0.99f, 0.9f},
    {&testing::kSymbolsPanel, "Command10", 8, &app::MainWindow::symbolsPos,
     &app::MainWindow::symbolsHistoryCount, 0.99f, 0.9f},
    // The mixed panel's letter step ends its run; 2 r rounded below 2 keeps to letters.
    {&testing::kMixedPanel, "Command11", 15, &app::MainWindow::mixedPos,
     &app::MainWindow::mixedHistoryCount, 0.3f, 0.1f},
    {&testing::kBinaryPanel, "Command7", 22, &app::MainWindow::binaryPos,
     &app::MainWindow::binaryHistoryCount, 0.99f, 0.9f},
};

enum class Scenario {
    GenerateAgain,           // a second run finishes within the first one's second
    DeclinedThenKept,        // «Нет», then within its second Generate and «Да»
    DeclinedBehindQuestion,  // a declined run finishes behind the next question
    ClearResult,             // «Удалить результат» within the second
    ClearHistory,            // «Удалить историю» within the second
};

class Filings {
public:
    explicit Filings(const FilingPanel& panel) : m_panel(panel), m_steps(*panel.steps) {
        m_bench.services.random.setFallback(panel.draw);
    }

    MainWindowBench& bench() { return m_bench; }
    long long now() const { return m_bench.services.time.now(); }
    std::string cells() { return m_steps.cells(m_bench); }
    std::string slotName(int k) const { return "Text" + std::to_string(m_panel.firstSlot + k - 1); }
    std::string slot(int k) { return m_bench.text(slotName(k)); }
    int count() { return m_bench.window().*m_panel.historyCount; }

    void fillHistory() {
        for (int k = 1; k <= generators::kSlots; ++k)
            m_bench.window().control<ui::TextBox>(slotName(k)).setText("старое");
        m_bench.window().*m_panel.historyCount = generators::kSlots;
    }

    // Lets time pass until n cells have settled, the moment the run finishes; fails the test,
    // saying what it waited for and how long, when they never do.
    long long finishes(int n) {
        const long long start = now();
        while (m_bench.window().*m_panel.position != n) {
            if (now() - start > 5000) {
                QTest::qFail(
                    ("waited " + std::to_string(now() - start) + " ms for " + m_steps.generate +
                     "'s run to settle " + std::to_string(n) + " cells; " +
                     std::to_string(m_bench.window().*m_panel.position) + " settled")
                        .c_str(),
                    __FILE__, __LINE__);
                return -1;
            }
            m_bench.advance(1);
        }
        return now();
    }

    // The slot is still empty one millisecond before the given time and holds the text at it.
    bool filedAt(int k, const std::string& text, long long at) {
        if (at < now()) {
            qWarning("the filing at %lld ms was due before now, %lld ms", at, now());
            return false;
        }
        m_bench.advance(at - 1 - now());
        if (!slot(k).empty()) {
            qWarning("slot %d holds '%s' at %lld ms, before its filing", k, slot(k).c_str(), now());
            return false;
        }
        m_bench.advance(1);
        if (slot(k) != text) {
            qWarning("slot %d holds '%s' at %lld ms, not '%s'", k, slot(k).c_str(), now(),
                     text.c_str());
            return false;
        }
        return true;
    }

    // The run now going, of n characters, is filed a second after its end into the emptied
    // history, and nothing else is filed.
    bool keptRunFiledAlone(int n) {
        const long long kept = finishes(n);
        if (!filedAt(1, cells(), kept + 1000)) return false;
        m_bench.advance(3000);
        if (!slot(2).empty() || count() != 1) {
            qWarning("slot 2 holds '%s', the count is %d", slot(2).c_str(), count());
            return false;
        }
        return true;
    }

private:
    const FilingPanel& m_panel;
    const PanelSteps& m_steps;
    MainWindowBench m_bench;
};

}  // namespace

Q_DECLARE_METATYPE(Scenario)

class FilingTest : public QObject {
    Q_OBJECT

private slots:
    void runsWithinTheSecond_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<Scenario>("scenario");
        const std::pair<const char*, Scenario> scenarios[] = {
            {"Generate again", Scenario::GenerateAgain},
            {"no, then yes", Scenario::DeclinedThenKept},
            {"declined run behind the question", Scenario::DeclinedBehindQuestion},
            {"clear result", Scenario::ClearResult},
            {"clear history", Scenario::ClearHistory},
        };
        for (int p = 0; p < 4; ++p)
            for (const auto& [name, scenario] : scenarios)
                QTest::newRow((kFilingPanels[p].steps->generate + ": " + name).c_str())
                    << p << scenario;
    }
    void runsWithinTheSecond() {
        QFETCH(int, panel);
        QFETCH(Scenario, scenario);
        const FilingPanel& description = kFilingPanels[panel];
        const PanelSteps& steps = *description.steps;
        Filings run(description);
        MainWindowBench& bench = run.bench();

        switch (scenario) {
            case Scenario::GenerateAgain: {
                steps.start(bench, " 1");
                const long long first = run.finishes(1);
                const std::string firstText = run.cells();
                bench.services.random.setFallback(description.otherDraw);
                steps.start(bench, " 2");
                const long long second = run.finishes(2);
                const std::string secondText = run.cells();
                QVERIFY2(second < first + 1000, "the second run ends within the first's second");
                QVERIFY(run.filedAt(1, firstText, first + 1000));
                QVERIFY(run.filedAt(2, secondText, second + 1000));
                QCOMPARE(run.count(), 2);
                break;
            }
            case Scenario::DeclinedThenKept: {
                run.fillHistory();
                bench.boxes().answer(ui::Answer::No);
                steps.start(bench, " 1");
                run.finishes(1);
                bench.boxes().answer(ui::Answer::Yes);
                bench.services.random.setFallback(description.otherDraw);
                steps.start(bench, " 2");
                QCOMPARE(run.count(), 0);
                QVERIFY(run.keptRunFiledAlone(2));
                break;
            }
            case Scenario::DeclinedBehindQuestion: {
                run.fillHistory();
                bench.boxes().answer(ui::Answer::No);
                steps.start(bench, " 3");
                bench.advance(50);
                // The run from before goes on behind the question, toward the new length.
                bench.boxes().answer(ui::Answer::Yes, 800);
                steps.start(bench, " 2");
                QVERIFY2(bench.timerOn(steps.filing),
                         "the declined run finished behind the question");
                bench.services.random.setFallback(description.otherDraw);
                QVERIFY(run.keptRunFiledAlone(2));
                break;
            }
            case Scenario::ClearResult: {
                steps.start(bench, " 3");
                const long long finished = run.finishes(3);
                const std::string text = run.cells();
                bench.advance(500);
                bench.click(description.clearResult);
                QCOMPARE(run.cells(), std::string());
                QVERIFY(run.filedAt(1, text, finished + 1000));
                QCOMPARE(run.count(), 1);
                break;
            }
            case Scenario::ClearHistory: {
                bench.window().control<ui::TextBox>(run.slotName(1)).setText("старое");
                bench.window().*description.historyCount = 1;
                steps.start(bench, " 3");
                const long long finished = run.finishes(3);
                const std::string text = run.cells();
                bench.advance(500);
                bench.click(steps.clearHistory);
                QVERIFY(run.filedAt(1, text, finished + 1000));
                QCOMPARE(run.count(), 1);
                break;
            }
        }
    }
};

QTEST_MAIN(FilingTest)
#include "filing_test.moc"
