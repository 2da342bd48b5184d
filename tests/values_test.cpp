// The value conversions and the random source.
#include <QtTest>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

#include "tests/support/test_services.h"
#include "ui/runtime_error.h"
#include "ui/seeded_random.h"
#include "ui/system_random.h"
#include "ui/values.h"

namespace {

// Runs f and gives the error code it raised, or 0.
template <class F>
int errorCode(F&& f) {
    // Only ui::RuntimeError becomes a code; an exception of another type passes through to the
    // caller.
    try {
        f();
    } catch (const ui::RuntimeError& error) {
        return error.code();
    }
    // Zero means that f returned normally, which is why the tables below put 0 in their error
    // column for rows that must succeed.
    return 0;
}

// The codes are asked of the error class itself, so the tests check which error is raised and do
// not fix its number. They are computed before main runs.
const int kOverflow = ui::RuntimeError::overflow().code();
const int kTypeMismatch = ui::RuntimeError::typeMismatch().code();
const int kInvalidProcedureCall = ui::RuntimeError::invalidProcedureCall().code();

}  // namespace

// QtTest calls each private slot as a test. A slot named like another with _data added fills that
// test's table first, and the test then runs once for each row.
class ValuesTest : public QObject {
    Q_OBJECT

private slots:
    // The column names and types here must match the QFETCH lines of the test, which looks its
    // values up by name.
    void roundsToEvenAndOverflows_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("error");
        // A tie goes to the even neighbour: 0.5 lies between 0 and 1 and gives 0, while 1.5 lies
        // between 1 and 2 and gives 2.
        QTest::newRow("half to even zero") << 0.5 << 0 << 0;
        QTest::newRow("one and a half") << 1.5 << 2 << 0;
        QTest::newRow("two and a half") << 2.5 << 2 << 0;
        QTest::newRow("nine times a half") << 4.5 << 4 << 0;
        QTest::newRow("negative half") << -0.5 << 0 << 0;
        QTest::newRow("negative one and a half") << -1.5 << -2 << 0;
        QTest::newRow("just under a half") << 0.4999 << 0 << 0;
        // The limit applies to the rounded value, not to the input: 32767.4 is above the top but
        // rounds to 32767, which still fits.
        QTest::newRow("top") << 32767.4 << 32767 << 0;
        // The tie between 32767 and 32768 goes to the even 32768, which is out of range.
        QTest::newRow("top tie overflows") << 32767.5 << 0 << kOverflow;
        // The bottom is not the mirror of the top: -32768.5 goes to the even -32768 and fits, and
        // only from beyond the tie does rounding reach -32769.
        QTest::newRow("bottom tie stays") << -32768.5 << -32768 << 0;
        QTest::newRow("below bottom") << -32768.6 << 0 << kOverflow;
        // Comparisons with a NaN are false, so a plain check against both bounds would let it
        // through; this row demands an overflow.
        QTest::newRow("not a number") << std::nan("") << 0 << kOverflow;
    }
    void roundsToEvenAndOverflows() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QFETCH(int, error);
        int result = 0;
        QCOMPARE(errorCode([&] { result = ui::roundToInt(value); }), error);
        // When an error is expected, the throw leaves result unassigned, so the expected column of
        // such rows is only a filler.
        if (!error) QCOMPARE(result, expected);
    }

    // Flooring differs from cutting off the fraction below zero, where -0.5 gives -1, and from
    // rounding at the top, where 32767.9 still fits. -32768.1 floors to -32769 and overflows.
    void floorsAndChecksRange() {
        QCOMPARE(ui::floorToInt(229.999), 229);
        QCOMPARE(ui::floorToInt(-0.5), -1);
        QCOMPARE(ui::floorToInt(32767.9), 32767);
        QCOMPARE(errorCode([] { ui::floorToInt(-32768.1); }), kOverflow);
        QCOMPARE(ui::add(32766, 1), 32767);
        QCOMPARE(errorCode([] { ui::add(32767, 1); }), kOverflow);
    }

    // The longest number at the start counts and the rest is ignored; text without one gives 0 and
    // no error.
    void numericPrefix_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("list item") << " 5" << 5.0;
        QTest::newRow("two digits") << " 15" << 15.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks only") << "   " << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("number then letters") << "  12abc" << 12.0;
        // The sign, the fraction and the exponent all belong to the number: -3.5 times 10^2 is
        // -350, and the x ends it.
        QTest::newRow("sign fraction exponent") << "-3.5e2x" << -350.0;
        QTest::newRow("second point ends it") << "1.5.3" << 1.5;
        QTest::newRow("lone point") << "." << 0.0;
        // An e with no digits after it is not part of the number, so 7 remains.
        QTest::newRow("exponent without digits") << "7e" << 7.0;
    }
    void numericPrefix() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // QCOMPARE takes doubles with a small relative tolerance; against an expected 0.0 that
        // leaves only zero itself.
        QCOMPARE(ui::numericPrefix(text.toStdString()), expected);
    }

    // Stricter than numericPrefix: apart from blanks around it, the whole text must be a number,
    // so "7a" is an error here where the other would give 7.
    void textToInt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("error");
        QTest::newRow("list item") << " 7" << 7 << 0;
        QTest::newRow("trailing blank") << "7 " << 7 << 0;
        QTest::newRow("rounds to even") << "2.5" << 2 << 0;
        QTest::newRow("empty") << "" << 0 << kTypeMismatch;
        QTest::newRow("trailing letter") << "7a" << 0 << kTypeMismatch;
        // This is a valid number beyond 32767, so the error is an overflow and not a type
        // mismatch.
        QTest::newRow("too large") << "40000" << 0 << kOverflow;
    }
    void textToInt() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QFETCH(int, error);
        int result = 0;
        QCOMPARE(errorCode([&] { result = ui::textToInt(text.toStdString()); }), error);
        if (!error) QCOMPARE(result, expected);
    }

    // A single is written with at most seven significant digits, which hides its binary error:
    // 25432.17f is really 25432.169921875. 12345678 needs eight digits, so it is rounded to seven
    // and takes an exponent.
    void numberTexts() {
        QCOMPARE(ui::intToText(7), std::string("7"));
        QCOMPARE(ui::intToText(-12), std::string("-12"));
        QCOMPARE(ui::singleToText(3045.0f), std::string("3045"));
        QCOMPARE(ui::singleToText(1234.5f), std::string("1234.5"));
        QCOMPARE(ui::singleToText(0.1f), std::string("0.1"));
        QCOMPARE(ui::singleToText(25432.17f), std::string("25432.17"));
        QCOMPARE(ui::singleToText(12345678.0f), std::string("1.234568E+07"));
    }

    // The capitals and small letters fill 192 to 255 in alphabetical order, except that Ё stands
    // apart at 168. Codes such as 65 keep their ASCII letter.
    void lettersFromCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("letter");
        QTest::newRow("first capital") << 192 << "А";
        QTest::newRow("first drawn") << 200 << "И";
        QTest::newRow("last capital") << 223 << "Я";
        QTest::newRow("small a") << 224 << "а";
        QTest::newRow("small zhe") << 230 << "ж";
        QTest::newRow("last small") << 255 << "я";
        QTest::newRow("yo") << 168 << "Ё";
        QTest::newRow("latin") << 65 << "A";
    }
    void lettersFromCodes() {
        QFETCH(int, code);
        QFETCH(QString, letter);
        QCOMPARE(QString::fromStdString(ui::letterFromCode(code)), letter);
    }

    // 256 and -1 are the nearest codes outside the range of one byte.
    void letterCodeOutOfRange() {
        QCOMPARE(errorCode([] { ui::letterFromCode(256); }), kInvalidProcedureCall);
        QCOMPARE(errorCode([] { ui::letterFromCode(-1); }), kInvalidProcedureCall);
    }

    // Two draws within one clock reading must differ: the clock is mixed in, not restarted from.
    void drawsDifferWithinOneClockReading() {
        // Time is not advanced in this test, so all the draws see one clock reading.
        testing::VirtualTime time;
        testing::VirtualClock clock(time, QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
        ui::SeededRandom random(clock, 42);
        std::set<float> seen;
        for (int i = 0; i < 1000; ++i) {
            const float r = random.draw();
            QVERIFY(r >= 0.0f && r < 1.0f);
            QCOMPARE(std::ldexp(r, 24), std::floor(std::ldexp(r, 24)));  // a multiple of 2^-24
            seen.insert(r);
        }
        // A few equal values are allowed, as chance may repeat one of the 2^24 steps.
        QVERIFY(seen.size() > 990);
    }

    // The program's own source: the system's generator, in the same steps of 2^-24.
    void systemDraws() {
        ui::SystemRandom random;
        std::set<float> seen;
        double sum = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            const float r = random.draw();
            QVERIFY(r >= 0.0f && r < 1.0f);
            QCOMPARE(std::ldexp(r, 24), std::floor(std::ldexp(r, 24)));
            seen.insert(r);
            sum += r;
        }
        // Chance alone repeats about 12 values here (20000² / 2 / 2^24), while one repeated block
        // would lose 256, well over the 100 allowed.
        QVERIFY(seen.size() > n - 100);  // across many blocks, no block repeats
        // The mean of 20000 uniform draws has a standard deviation of about 0.002, so 0.01 is
        // nearly five of them.
        QVERIFY(std::abs(sum / n - 0.5) < 0.01);
    }

    // Draws are the top 24 bits of the source's words, a block of 256 fetched at a time;
    // the program's source is the kernel's generator, never a constant one.
    void systemDrawsComeFromTheKernel() {
        struct Counted : ui::EntropySource {
            void fill(void* bytes, std::size_t size) override {
                ++fills;
                // Top and low bits differ, so that drawing from the wrong ones shows.
                const std::uint32_t word = 0x12345678;
                // Copied bytewise because the buffer comes as void* and promises no alignment; a
                // tail shorter than a word is left as it was.
                for (std::size_t at = 0; at + sizeof word <= size; at += sizeof word)
                    std::memcpy(static_cast<unsigned char*>(bytes) + at, &word, sizeof word);
            }
            int fills = 0;
        } counted;
        ui::SystemRandom scripted(counted);
        // 0x12345678 without its low 8 bits is 0x123456, so each draw is about 0.0711. The low 24
        // bits would give about 0.2044 instead.
        for (int i = 0; i < 512; ++i) QCOMPARE(scripted.draw(), float(0x123456 * 0x1p-24));
        // 512 draws use up exactly two blocks, and a third is fetched only when the next draw
        // needs it.
        QCOMPARE(counted.fills, 2);
        scripted.draw();
        QCOMPARE(counted.fills, 3);

        ui::SystemRandom production;
        std::set<float> block;
        for (int i = 0; i < 256; ++i) block.insert(production.draw());
        QVERIFY2(block.size() > 200, "a block of draws repeats itself");

        // The array starts as zeros, so a fill that wrote nothing would leave one distinct value.
        // Of 4096 random bytes, each value comes about 16 times.
        std::array<unsigned char, 4096> bytes{};
        ui::KernelEntropy().fill(bytes.data(), bytes.size());
        QVERIFY(std::set<unsigned char>(bytes.begin(), bytes.end()).size() > 200);
    }

#if defined(__linux__)
    // A kernel that cannot give random bytes is explained in Russian, its error named.
    void kernelFailuresSaidInRussian_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("said");
        const QString start = "Генератор случайных чисел системы недоступен: ";
        QTest::newRow("old kernel") << ENOSYS
                                    << start +
                                           "в ядре системы нет вызова getrandom, оно слишком "
                                           "старое (ENOSYS)";
        QTest::newRow("sandbox") << EPERM
                                 << start +
                                        "вызов getrandom запрещён песочницей, в которой "
                                        "запущена программа (EPERM)";
        // EFAULT has no explanation of its own and gets the general sentence, still with its name.
        QTest::newRow("other") << EFAULT << start + "ядро не выдало случайные байты (EFAULT)";
    }
    void kernelFailuresSaidInRussian() {
        QFETCH(int, error);
        QFETCH(QString, said);
        QCOMPARE(QString::fromStdString(ui::describeGetrandomFailure(error)), said);
    }
#endif

    void seedsGiveTheirOwnSequences() {
        testing::VirtualTime time;
        testing::VirtualClock clock(time, QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
        // a and b share a seed and a clock and must agree at every step; os is built without a
        // seed, so its draws are made but compared with nothing.
        ui::SeededRandom a(clock, 1), b(clock, 1), c(clock, 2), os(clock);
        bool aDiffersFromC = false;
        for (int i = 0; i < 10; ++i) {
            const float x = a.draw();
            QCOMPARE(b.draw(), x);
            // One difference in ten draws is enough, since two sequences may meet at a single
            // value by chance.
            aDiffersFromC |= c.draw() != x;
            os.draw();
        }
        QVERIFY(aDiffersFromC);
    }

    void drawIsUniform() {
        testing::VirtualTime time;
        testing::VirtualClock clock(time, QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
        ui::SeededRandom random(clock, 7);
        int buckets[10] = {};
        const int n = 100000;
        for (int i = 0; i < n; ++i) {
            // The index stays within 0 to 9: even the largest draw, 1 - 2^-24, gives a float just
            // below 10 when multiplied.
            ++buckets[static_cast<int>(random.draw() * 10)];
            // The clock moves now and then, so the spread is checked over changing readings as
            // well as within one.
            if (i % 97 == 0) time.advance(1);
        }
        // Each tenth within 3% of its share (more than 10 standard deviations).
        for (int count : buckets) QVERIFY(std::abs(count - n / 10) < n / 10 * 0.03);
    }
};

QTEST_MAIN(ValuesTest)
#include "values_test.moc"
