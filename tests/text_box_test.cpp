// A box drawn without QLineEdit until someone comes in, and a cell's character drawn
// without QLineEdit laying it out: it shows at once, and whatever reads the box from inside
// (a click, the keyboard, a screen reader) finds it there.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>
#include <cstdlib>
#include <functional>

#include "tests/support/main_window_bench.h"
#include "ui/line_text_box.h"

using testing::MainWindowBench;

namespace {

QLineEdit* editOf(ui::LineTextBox& box) {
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

QString accessibleValue(ui::LineTextBox& box) {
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
        QTest::newRow("screen reader starts") << "screen reader";
    }

    // A box nobody has come into is no QLineEdit yet; whoever comes in meets one, in its
    // place (name, geometry, stack, Tab order), holding its character.
    void characterIsThereForWhoeverComesIn() {
        QFETCH(QString, way);
        MainWindowBench bench;
        auto& cell = bench.window().control<ui::LineTextBox>("ch7");
        QWidget* standIn = cell.widget();
        QVERIFY(!editOf(cell));
        cell.setText("5");
        cell.setText("8");
        QCOMPARE(cell.text(), std::string("8"));
        QWidget* surface = standIn->parentWidget();
        const QRect place = standIn->geometry();
        const int stacked = surface->children().indexOf(standIn);
        // By name: a screen reader brings every box in at once, the neighbours too.
        const QString before = standIn->previousInFocusChain()->objectName();
        const QString after = standIn->nextInFocusChain()->objectName();
        QApplication::setActiveWindow(standIn->window());
        if (way == "click") {
            QTest::mouseClick(standIn, Qt::LeftButton);
        } else if (way == "focus") {
            standIn->setFocus(Qt::TabFocusReason);
        } else if (way == "key") {
            QTest::keyClick(standIn, Qt::Key_A, Qt::ControlModifier);
        } else {
            QAccessible::setActive(true);
        }
        QLineEdit* edit = editOf(cell);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString("8"));
        QCOMPARE(accessibleValue(cell), QString("8"));
        QCOMPARE(cell.text(), std::string("8"));
        if (way == "focus" || way == "click") QVERIFY(edit->hasFocus());
        if (way == "key") QCOMPARE(edit->selectedText(), QString("8"));  // Ctrl+A reached it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(edit->objectName(), QString("ch7"));
        QCOMPARE(edit->geometry(), place);
        QVERIFY(edit->isVisible());
        QCOMPARE(surface->children().indexOf(edit), stacked);
        QCOMPARE(edit->previousInFocusChain()->objectName(), before);
        QCOMPARE(edit->nextInFocusChain()->objectName(), after);
        cell.setText("3");
        QCOMPARE(editOf(cell), edit);  // once in, it stays
    }

    // A drag through a row nobody has come into selects what it passes over, as in any
    // other row: the press brings the QLineEdit in, and the moves and the release reach it.
    void dragSelectsInARowNobodyCameInto() {
        MainWindowBench bench;
        auto& row = bench.window().control<ui::LineTextBox>("Text1");
        row.setText("12345");
        QWidget* box = row.widget();
        QVERIFY(!editOf(row));
        QWidget* top = box->window();
        QWindow* window = top->windowHandle();
        QVERIFY(window);
        QList<QPoint> path;  // the stand-in may be gone once pressed
        for (const double share : {0.01, 0.3, 0.6, 0.97})
            path << box->mapTo(top, QPoint(int(box->width() * share), box->height() / 2));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, path.front());
        for (const QPoint& at : path) QTest::mouseMove(window, at);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, path.back());
        QVERIFY(editOf(row));
        QCOMPARE(editOf(row)->selectedText(), QString("12345"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(top->findChildren<QWidget*>("Text1").size(), 1);  // the stand-in gone
    }

    // A press whose release never comes (the window lost the pointer mid-drag) leaves the
    // stand-in under the QLineEdit; Tab must still reach the QLineEdit, not it.
    void aStandInLeftByALostReleaseTakesNoFocus() {
        MainWindowBench bench;
        auto& row = bench.window().control<ui::LineTextBox>("Text1");
        row.setText("12345");
        QWidget* standIn = row.widget();
        QWidget* top = standIn->window();
        QApplication::setActiveWindow(top);
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          standIn->mapTo(top, standIn->rect().center()));
        QLineEdit* edit = editOf(row);
        QVERIFY(edit);
        // Round the window's Tab order twice, from wherever the press left the focus.
        for (int step = 0; step < 200; ++step) {
            QVERIFY(QApplication::focusWidget() != standIn);
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : top, Qt::Key_Tab);
        }
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton);
    }

    // Tab into a history row, filled or empty: the caret and the selection stay put until
    // the focus has been reported (Qt reports it to screen readers as setFocus returns; told
    // of a caret first, a screen reader takes the row as focused and says nothing), and the
    // text is then selected, ready to copy; so too for a row nobody had come into.
    void tabFocusComesBeforeTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("screenReader");
        for (const bool screenReader : {true, false}) {
            const char* who = screenReader ? "screen reader, " : "keyboard, ";
            QTest::addRow("%sfilled", who) << "ЮЭШ" << screenReader;
            QTest::addRow("%swide", who) << "123456789012345" << screenReader;
            QTest::addRow("%sempty", who) << "" << screenReader;
        }
    }
    void tabFocusComesBeforeTheCaret() {
        QFETCH(QString, text);
        QFETCH(bool, screenReader);
        QAccessible::setActive(screenReader);
        MainWindowBench bench;
        auto& slot = bench.window().control<ui::LineTextBox>("Text8");
        slot.setText(text.toStdString());
        QApplication::setActiveWindow(slot.widget()->window());
        int moves = 0;
        if (QLineEdit* edit = editOf(slot)) {
            connect(edit, &QLineEdit::cursorPositionChanged, this, [&] { ++moves; });
            connect(edit, &QLineEdit::selectionChanged, this, [&] { ++moves; });
        }
        QVERIFY(screenReader == (editOf(slot) != nullptr));
        slot.widget()->setFocus(Qt::TabFocusReason);
        QLineEdit* edit = editOf(slot);
        QVERIFY(edit && edit->hasFocus());
        QCOMPARE(moves, 0);
        QVERIFY(!edit->hasSelectedText());
        QCoreApplication::processEvents();
        QCOMPARE(edit->selectedText(), text);
    }

    // A text too wide for its row even drawn narrower goes to QLineEdit, which scrolls it
    // and shows its beginning; and anything written while a screen reader runs.
    void tooWideTextsAndScreenReadersGetItAtOnce() {
        MainWindowBench bench;
        auto& slot = bench.window().control<ui::LineTextBox>("Text1");
        slot.setText("7");
        slot.setText("123456789012345");  // drawn narrower
        QVERIFY(!editOf(slot));
        const std::string wide(40, '8');
        slot.setText(wide);
        QVERIFY(editOf(slot));
        QCOMPARE(editOf(slot)->text().toStdString(), wide);
        QCOMPARE(editOf(slot)->cursorPosition(), 0);

        auto& cell = bench.window().control<ui::LineTextBox>("sym3");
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
        QTest::addColumn<bool>("narrowed");  // to fit: only while read-only
        QTest::newRow("digit cell") << "ch7"
                                    << "3" << false;
        QTest::newRow("letter cell") << "sym4"
                                     << "W" << false;
        QTest::newRow("kerned history row") << "Text8"
                                            << "AVAWATLTYo" << false;
        QTest::newRow("digits history row") << "Text1"
                                            << "0123456789" << false;
        QTest::newRow("widest history row") << "Text8" << QString("Щ").repeated(15) << true;
    }

    // A box nobody has come into looks like the QLineEdit that takes its place: its quick
    // drawing of a quiet box, and (but for a level of rounding in the corners) its own. So
    // does a character the QLineEdit only holds.
    void drawnAsQLineEditDrawsIt() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, narrowed);
        MainWindowBench bench;
        auto& cell = bench.window().control<ui::LineTextBox>(box.toStdString());
        // Drawn once in its first colours: the drawing follows a change of them.
        cell.setText("5");
        cell.widget()->grab();
        cell.setForeColor(ui::rgb(200, 0, 0));
        cell.setBackColor(ui::rgb(255, 255, 200));
        cell.setText(text.toStdString());
        QVERIFY(!editOf(cell));
        const QImage standIn = cell.widget()->grab().toImage();
        QAccessible::setActive(true);  // comes in, the text straight into QLineEdit
        QVERIFY(editOf(cell));
        QCOMPARE(cell.widget()->grab().toImage(), standIn);

        cell.setText("5");
        QAccessible::setActive(false);
        cell.setText(text.toStdString());  // one character is only held: QLineEdit has "5"
        QCOMPARE(editOf(cell)->text(), text.size() == 1 ? QString("5") : text);
        QCOMPARE(cell.widget()->grab().toImage(), standIn);

        cell.setLocked(false);  // an editable box always paints as QLineEdit
        if (!narrowed) QCOMPARE(farApart(cell.widget()->grab().toImage(), standIn), 0);
        cell.setLocked(true);
        cell.setText("");
        QVERIFY(cell.widget()->grab().toImage() != standIn);  // the text does show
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
        auto& row = bench.window().control<ui::LineTextBox>("Text1");
        auto& cell = bench.window().control<ui::LineTextBox>("ch7");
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
