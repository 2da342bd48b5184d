// A cell's character drawn without QLineEdit laying it out: it shows at once, and whatever
// reads the box from inside (a click, the keyboard, a screen reader) finds it there.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>
#include <cstdlib>
#include <functional>

#include "tests/support/main_window_bench.h"
#include "ui/text_box.h"

using testing::MainWindowBench;

namespace {

QLineEdit* editOf(ui::TextBox& box) {
    return qobject_cast<QLineEdit*>(box.widget());
}

// Pixels of two pictures of a box that differ by more than the rounding of blending the
// frame's antialiased corners onto the surface, one way or the other.
int farApart(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2)
                ++count;
        }
    }
    return count;
}

QString accessibleValue(ui::TextBox& box) {
    return QAccessible::queryAccessibleInterface(box.widget())->text(QAccessible::Value);
}

}  // namespace

class TextBoxTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QAccessible::setActive(false); }

    void characterIsThereForWhoeverComesIn_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("click") << "click";
        QTest::newRow("keyboard focus") << "focus";
        QTest::newRow("a key") << "key";
        QTest::newRow("unlocked") << "unlock";
        QTest::newRow("screen reader starts") << "screen reader";
    }

    void characterIsThereForWhoeverComesIn() {
        QFETCH(QString, way);
        MainWindowBench bench;
        auto& cell = bench.window().control<ui::TextBox>("ch7");
        QLineEdit* edit = editOf(cell);
        cell.setText("5");
        cell.setText("8");
        QCOMPARE(cell.text(), std::string("8"));
        if (way == "click") {
            QTest::mouseClick(edit, Qt::LeftButton);
        } else if (way == "focus") {
            QApplication::setActiveWindow(edit->window());
            edit->setFocus(Qt::TabFocusReason);
            QVERIFY(edit->hasFocus());
        } else if (way == "key") {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        } else if (way == "unlock") {
            cell.setLocked(false);
        } else {
            QAccessible::setActive(true);
        }
        QCOMPARE(edit->text(), QString("8"));
        QCOMPARE(accessibleValue(cell), QString("8"));
        QCOMPARE(cell.text(), std::string("8"));
    }

    // Tab into a history row, filled or empty: the caret and the selection stay put until
    // the focus has been reported (Qt reports it to screen readers as setFocus returns; told
    // of a caret first, a screen reader takes the row as focused and says nothing), and the
    // text is then selected, ready to copy.
    void tabFocusComesBeforeTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("filled") << "ЮЭШ";
        QTest::newRow("wide") << "123456789012345";
        QTest::newRow("empty") << "";
    }
    void tabFocusComesBeforeTheCaret() {
        QFETCH(QString, text);
        MainWindowBench bench;
        auto& slot = bench.window().control<ui::TextBox>("Text8");
        slot.setText(text.toStdString());
        QLineEdit* edit = editOf(slot);
        QApplication::setActiveWindow(edit->window());
        int moves = 0;
        connect(edit, &QLineEdit::cursorPositionChanged, this, [&] { ++moves; });
        connect(edit, &QLineEdit::selectionChanged, this, [&] { ++moves; });
        edit->setFocus(Qt::TabFocusReason);
        QVERIFY(edit->hasFocus());
        QCOMPARE(moves, 0);
        QCoreApplication::processEvents();
        QCOMPARE(edit->selectedText(), text);
    }

    // Longer texts, and anything written while a screen reader runs, go to QLineEdit at once.
    void longerTextsAndScreenReadersGetItAtOnce() {
        MainWindowBench bench;
        auto& slot = bench.window().control<ui::TextBox>("Text1");
        slot.setText("7");
        slot.setText("123456789012345");
        QCOMPARE(editOf(slot)->text(), QString("123456789012345"));
        QCOMPARE(editOf(slot)->cursorPosition(), 0);  // shows its beginning

        auto& cell = bench.window().control<ui::TextBox>("sym3");
        cell.setText("Q");
        QAccessible::setActive(true);
        cell.setText("W");
        QCOMPARE(accessibleValue(cell), QString("W"));
        cell.setText("");
        QCOMPARE(accessibleValue(cell), QString());
    }

    void drawnAsQLineEditDrawsIt_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("digit cell") << "ch7"
                                    << "3";
        QTest::newRow("letter cell") << "sym4"
                                     << "W";
        QTest::newRow("kerned history row") << "Text8"
                                            << "AVAWATLTYo";
        QTest::newRow("digits history row") << "Text1"
                                            << "0123456789";
    }

    // A held character looks like one QLineEdit holds, and the quick drawing of a quiet box
    // like QLineEdit's own (but for a level of rounding in the corners).
    void drawnAsQLineEditDrawsIt() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        MainWindowBench bench;
        auto& cell = bench.window().control<ui::TextBox>(box.toStdString());
        // Drawn once in its first colours: the quick drawing follows a change of them.
        cell.setText("5");
        cell.widget()->grab();
        cell.setForeColor(ui::rgb(200, 0, 0));
        cell.setBackColor(ui::rgb(255, 255, 200));
        QAccessible::setActive(true);
        cell.setText(text.toStdString());  // straight into QLineEdit
        const QImage taken = cell.widget()->grab().toImage();
        cell.setText("5");
        QAccessible::setActive(false);
        cell.setText(text.toStdString());  // one character is only held: QLineEdit has "5"
        QCOMPARE(editOf(cell)->text(), text.size() == 1 ? QString("5") : text);
        const QImage quick = cell.widget()->grab().toImage();
        QCOMPARE(quick, taken);

        cell.setLocked(false);  // an editable box always paints as QLineEdit
        QCOMPARE(farApart(cell.widget()->grab().toImage(), quick), 0);
        cell.setLocked(true);
        cell.setText("");
        QVERIFY(cell.widget()->grab().toImage() != quick);  // the text does show
    }

    void windowShowsWhatChanged_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("new back colour") << "back colour";  // the boxes' corners too
        QTest::newRow("history row filed again") << "refiled";
        QTest::newRow("cell emptied") << "emptied";
    }

    // Once the window's frames are painted, it shows what a fresh render of it shows.
    void windowShowsWhatChanged() {
        QFETCH(QString, change);
        MainWindowBench bench;
        QWidget* window = bench.window().window();
        const auto settled = [&] {
            QCoreApplication::processEvents();
            bench.advance(100);  // the frames that follow
            return window->screen()
                ->grabWindow(window->winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        auto& row = bench.window().control<ui::TextBox>("Text1");
        auto& cell = bench.window().control<ui::TextBox>("ch7");
        row.setText("123");
        cell.setText("3");
        const QImage before = settled();
        if (change == "back colour") {
            bench.window().clearPicture();
            bench.window().setBackColor(ui::rgb(0, 160, 0));
        } else if (change == "refiled") {
            row.setText("");
            QVERIFY(settled() != before);
            row.setText("123");
        } else {
            cell.setText("");
        }
        const QImage after = settled();
        QCOMPARE(after, window->grab().toImage().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(after == before, change == "refiled");
    }
};

QTEST_MAIN(TextBoxTest)
#include "text_box_test.moc"
