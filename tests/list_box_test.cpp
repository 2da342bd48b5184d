// A length list drawn without QListWidget until someone comes in: it looks the same, and
// whoever comes in (the mouse, the keyboard, a screen reader) meets the QListWidget in its
// place, with its rows and its choice, and what they did reaches it.
#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

#include "tests/support/main_window_bench.h"
#include "ui/list_box.h"

using testing::MainWindowBench;

namespace {

QListWidget* listOf(ui::ListBox& box) {
    return qobject_cast<QListWidget*>(box.widget());
}

// The next control that Tab stops at, one way or the other, past a control's own parts.
QString tabStop(QWidget* from, bool forward) {
    QWidget* widget = from;
    do {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
    } while (widget != from && !(widget->focusPolicy() & Qt::TabFocus));
    return widget->objectName();
}

}  // namespace

class ListBoxTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QAccessible::setActive(false); }

    void drawnAsQListWidgetDrawsIt_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("cleared");  // the choice taken back: dimmed, where it was
        const auto row = [](const char* name, const char* list, const char* chosen, bool cleared) {
            QTest::newRow(name) << QString(list) << QString(chosen) << cleared;
        };
        row("nothing chosen, dimmed", "List2", "", false);
        row("a length chosen", "List2", " 5", false);
        row("the last, scrolled to the end", "List2", " 15", false);
        row("a choice taken back", "List2", " 7", true);
        row("a wider list", "List3", " 12", false);
        row("the binary panel's", "List4", " 1", false);
    }

    // A list nobody has come into looks like the QListWidget that takes its place: its
    // frame, its one row (dimmed while nothing is chosen, highlighted once chosen) and its
    // scroll bar, where the choice is.
    void drawnAsQListWidgetDrawsIt() {
        QFETCH(QString, list);
        QFETCH(QString, chosen);
        QFETCH(bool, cleared);
        MainWindowBench bench;
        auto& box = bench.window().control<ui::ListBox>(list.toStdString());
        if (!chosen.isEmpty()) box.choose(chosen.toStdString());
        if (cleared) box.select(-1);
        QVERIFY(!listOf(box));
        const QImage standIn = box.widget()->grab().toImage();
        QAccessible::setActive(true);  // comes in
        QVERIFY(listOf(box));
        QCOMPARE(box.text(), cleared ? std::string() : chosen.toStdString());
        const QImage real = box.widget()->grab().toImage();
        if (real != standIn) {
            standIn.save(QDir::temp().filePath("list-stand-in.png"));
            real.save(QDir::temp().filePath("list-real.png"));
        }
        QCOMPARE(real, standIn);
    }

    void whoeverComesInMeetsTheList_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("chosen");     // before
        QTest::addColumn<QString>("afterward");  // the choice after the way in
        const auto row = [](const char* name, const char* way, const char* chosen,
                            const char* afterward) {
            QTest::newRow(name) << QString(way) << QString(chosen) << QString(afterward);
        };
        row("click on the row", "row", "", " 1");
        row("click on the lower arrow", "arrow", "", "");
        row("the wheel", "wheel", " 3", " 3");
        row("Tab", "focus", " 3", " 3");
        row("Down, nothing chosen", "key", "", " 1");
        row("Down after a choice", "key", " 3", " 4");
        row("the mouse passing over", "hover", " 7", " 7");
        row("a screen reader starts", "screen reader", " 7", " 7");
    }

    // Whoever comes in meets a QListWidget in the stand-in's place (name, geometry, stack,
    // Tab order, colours, tooltip), holding its rows and its choice, and what they did
    // reaches it: a click chooses the row under it, an arrow scrolls, a key moves the
    // choice.
    void whoeverComesInMeetsTheList() {
        QFETCH(QString, way);
        QFETCH(QString, chosen);
        QFETCH(QString, afterward);
        MainWindowBench bench;
        auto& box = bench.window().control<ui::ListBox>("List1");
        if (!chosen.isEmpty()) box.choose(chosen.toStdString());
        QWidget* standIn = box.widget();
        QVERIFY(!listOf(box));
        QWidget* surface = standIn->parentWidget();
        QWidget* top = standIn->window();
        const QRect place = standIn->geometry();
        const int stacked = surface->children().indexOf(standIn);
        const QString before = tabStop(standIn, false);
        const QString after = tabStop(standIn, true);
        const QString toolTip = standIn->toolTip();
        const QColor text = standIn->palette().color(QPalette::Text);
        QApplication::setActiveWindow(top);
        const auto at = [&](QPoint point) { return standIn->mapTo(top, point); };
        if (way == "row") {
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              at(QPoint(standIn->width() / 4, standIn->height() / 2)));
        } else if (way == "arrow") {
            const QPoint arrow(standIn->width() - 5, standIn->height() - 4);
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(arrow));
        } else if (way == "wheel") {  // at once, before the mouse's coming in is seen to
            const QPointF over(standIn->width() / 4, standIn->height() / 2);
            QWheelEvent wheel(over, standIn->mapToGlobal(over), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(standIn, &wheel);
        } else if (way == "focus") {
            standIn->setFocus(Qt::TabFocusReason);
        } else if (way == "key") {
            QTest::keyClick(standIn, Qt::Key_Down);
        } else if (way == "hover") {
            // Into the window above the list, then onto it.
            QTest::mouseMove(top->windowHandle(), at(QPoint(standIn->width() / 2, -10)));
            QTest::mouseMove(top->windowHandle(), at(standIn->rect().center()));
            QCoreApplication::processEvents();
        } else {
            QAccessible::setActive(true);
        }
        QListWidget* list = listOf(box);
        QVERIFY(list);
        QCOMPARE(list->count(), 15);
        QCOMPARE(box.count(), 15);
        QCOMPARE(QString::fromStdString(box.text()), afterward);
        if (way == "arrow") QCOMPARE(list->verticalScrollBar()->value(), 1);
        if (way == "wheel") QVERIFY(list->verticalScrollBar()->value() > 2);  // down from " 3"
        if (way == "focus" || way == "row") QVERIFY(list->hasFocus());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(top->findChildren<QWidget*>("List1").size(), 1);  // the stand-in gone
        QCOMPARE(list->geometry(), place);
        QVERIFY(list->isVisible());
        QCOMPARE(surface->children().indexOf(list), stacked);
        QCOMPARE(tabStop(list, false), before);
        QCOMPARE(tabStop(list, true), after);
        if (afterward == chosen) {
            QCOMPARE(list->toolTip(), toolTip);
            QCOMPARE(list->palette().color(QPalette::Text), text);
        }
        box.choose(" 9");
        QCOMPARE(listOf(box), list);  // once in, it stays
        QCOMPARE(list->currentRow(), 8);
    }

    // A press that also brings the window forward: the window gives the keyboard back to
    // what was pressed, the stand-in still under the list until the release; the list
    // takes it.
    void aPressThatBringsTheWindowForwardLeavesTheKeyboardWithTheList() {
        MainWindowBench bench;
        auto& box = bench.window().control<ui::ListBox>("List1");
        QWidget* standIn = box.widget();
        QWidget* top = standIn->window();
        const QPoint row = standIn->mapTo(top, QPoint(standIn->width() / 4, standIn->height() / 2));
        QApplication::setActiveWindow(nullptr);
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, row);
        QApplication::setActiveWindow(top);
        QVERIFY(listOf(box));
        QCOMPARE(QApplication::focusWidget(), box.widget());
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, row);
        QCOMPARE(QApplication::focusWidget(), box.widget());
    }
};

QTEST_MAIN(ListBoxTest)
#include "list_box_test.moc"
