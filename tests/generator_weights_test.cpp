// The weights of the characters the panels file, over many runs from a fixed seed.
#include <QtTest>
#include <map>

#include "tests/support/generator_steps.h"

using testing::MainWindowBench;

namespace {

// Runs the panel undisturbed the given number of times with length 15 and hands every
// finished result to collect.
template <class Collect>
void runMany(MainWindowBench& bench, const testing::PanelSteps& panel, int runs, Collect collect) {
    bench.services.random.useSeed(2026, bench.services.clock);
    for (int run = 0; run < runs; ++run) {
        panel.start(bench, " 15");
        for (int ms = 0; !bench.timerOn(panel.filing); ms += 20) {
            if (ms > 600000) QFAIL("the run never ended");
            bench.advance(20);
        }
        collect(panel.cells(bench));
        bench.advance(1000);
        bench.click(panel.clearHistory);
    }
}

// Each of the two end characters comes half as often as the mean of the others: its
// count over that mean is 0.5 within the tolerance.
void checkHalfWeights(const std::map<QString, int>& counts, const QString& first,
                      const QString& last, double tolerance) {
    int middleTotal = 0, middleKinds = 0;
    for (const auto& [character, count] : counts) {
        if (character == first || character == last) continue;
        middleTotal += count;
        ++middleKinds;
    }
    QVERIFY(middleKinds > 0);
    const double middle = double(middleTotal) / middleKinds;
    for (const QString& end : {first, last}) {
        const auto found = counts.find(end);
        const double ratio = found == counts.end() ? 0 : found->second / middle;
        QVERIFY2(std::abs(ratio - 0.5) < tolerance,
                 qPrintable(end + " at " + QString::number(ratio) + " of the others' weight"));
    }
}

// Splits a UTF-8 text into its characters.
QStringList characters(const std::string& text) {
    QStringList list;
    for (QChar c : QString::fromStdString(text)) list << QString(c);
    return list;
}

}  // namespace

class GeneratorWeightsTest : public QObject {
    Q_OBJECT

private slots:
    // И and ж (codes 200 and 230) at half the weight of the others; the seventh letter
    // never ж.
    void symbolsPanel() {
        MainWindowBench bench;
        std::map<QString, int> counts;
        int total = 0;
        runMany(bench, testing::kSymbolsPanel, 400, [&](const std::string& text) {
            const QStringList letters = characters(text);
            QCOMPARE(letters.size(), 15);
            QVERIFY(letters[6] != "ж");
            for (int k = 0; k < 15; ++k) {
                if (k == 6) continue;  // the seventh has its own rule
                ++counts[letters[k]];
                ++total;
            }
        });
        QCOMPARE(int(counts.size()), 31);
        QCOMPARE(counts.begin()->first, QString("И"));
        QCOMPARE(counts.rbegin()->first, QString("ж"));
        const double middle = (total - counts["И"] - counts["ж"]) / 29.0;
        // Expected 0.5 each; the ends together give over 370 letters, so ±0.12 is more than
        // three standard deviations of their mean.
        const double ends = (counts["И"] + counts["ж"]) / 2.0 / middle;
        QVERIFY2(std::abs(ends - 0.5) < 0.12, qPrintable(QString::number(ends)));
        for (const auto& [letter, count] : counts) {
            if (letter == "И" || letter == "ж") continue;
            QVERIFY2(std::abs(count / middle - 1) < 0.35, qPrintable(letter));
        }
    }

    // 0 and 9 at half the weight of the other digits.
    void digitsPanel() {
        MainWindowBench bench;
        std::map<QString, int> digits;
        runMany(bench, testing::kDigitsPanel, 300, [&](const std::string& text) {
            for (const QString& c : characters(text)) {
                QVERIFY(c >= "0" && c <= "9");
                ++digits[c];
            }
        });
        QCOMPARE(int(digits.size()), 10);
        // 4500 digits: about 250 of each end, so 0.5 has a standard deviation of 0.03 and
        // ±0.12 is four of them.
        checkHalfWeights(digits, "0", "9", 0.12);
    }

    // A letter three times in four; among the letters И and ж, among the digits 0 and 9 at
    // half weight.
    void mixedPanel() {
        MainWindowBench bench;
        int total = 0;
        std::map<QString, int> letters, digits;
        runMany(bench, testing::kMixedPanel, 1200, [&](const std::string& text) {
            for (const QString& c : characters(text)) {
                ++total;
                if (c[0].isDigit())
                    ++digits[c];
                else if (c >= "И" && c <= "ж")
                    ++letters[c];
                else
                    QFAIL(qPrintable("unexpected " + c));
            }
        });
        QCOMPARE(total, 18000);
        int letterTotal = 0;
        for (const auto& entry : letters) letterTotal += entry.second;
        // 0.75 with a standard deviation of 0.0032.
        QVERIFY(std::abs(double(letterTotal) / total - 0.75) < 0.015);
        QCOMPARE(int(letters.size()), 31);
        QCOMPARE(int(digits.size()), 10);
        // About 220 of each end letter and 250 of each end digit: 0.5 has a standard
        // deviation near 0.035 for both, and ±0.14 is four of them.
        checkHalfWeights(letters, "И", "ж", 0.14);
        checkHalfWeights(digits, "0", "9", 0.14);
    }

    void binaryPanel() {
        MainWindowBench bench;
        int ones = 0, total = 0;
        runMany(bench, testing::kBinaryPanel, 200, [&](const std::string& text) {
            QCOMPARE(text.size(), std::size_t(15));
            for (char c : text) {
                QVERIFY(c == '0' || c == '1');
                ones += c == '1';
                ++total;
            }
        });
        // One half, with a standard deviation of 0.009.
        QVERIFY(std::abs(double(ones) / total - 0.5) < 0.04);
    }
};

QTEST_MAIN(GeneratorWeightsTest)
#include "generator_weights_test.moc"
