// What a screen reader gets from every window: a Russian name for each control, unique in
// its window, the role of its kind, and one announcement when a result is filed.
#include <QAccessible>
#include <QColorDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>

#include "graph/graph_opener.h"
#include "graph/graph_window.h"
#include "tests/support/generator_steps.h"
#include "tests/support/main_window_bench.h"
#include "ui/list_box.h"
#include "utilities/cd_window.h"

using testing::MainWindowBench;

namespace {

// What a screen reader is told: the notifications that start showing, by their names. (Qt
// turns a widget's showing into the accessibility event; the desktop test hears that.)
class Heard : public QObject {
public:
    Heard() { qApp->installEventFilter(this); }
    QStringList take() { return std::exchange(m_said, {}); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(object);
            if (shown && shown->role() == QAccessible::Notification)
                m_said << shown->text(QAccessible::Name);
        }
        return false;
    }

private:
    QStringList m_said;
};

QAccessible::Role expectedRole(const QWidget* widget) {
    if (qobject_cast<const QLabel*>(widget)) return QAccessible::StaticText;
    if (qobject_cast<const QLineEdit*>(widget)) return QAccessible::EditableText;
    if (qobject_cast<const QPlainTextEdit*>(widget)) return QAccessible::EditableText;
    if (qobject_cast<const QListWidget*>(widget)) return QAccessible::List;
    if (qobject_cast<const QRadioButton*>(widget)) return QAccessible::Graphic;  // a point
    if (qobject_cast<const QPushButton*>(widget)) return QAccessible::Button;
    return QAccessible::NoRole;
}

// Every control of the window: the widgets on its surface, and its menu items.
void checkWindow(ui::Form& form) {
    static const QRegularExpression russian("[А-Яа-яЁё]");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.window());
    QCOMPARE(window->role(), QAccessible::Window);
    QVERIFY2(window->text(QAccessible::Name).contains(russian), form.name().c_str());
    QSet<QString> names;
    const auto widgets = form.surface()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QVERIFY(!widgets.isEmpty());
    for (QWidget* widget : widgets) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        if (accessible->role() == QAccessible::Notification) continue;  // says, is not a control
        const QString name = accessible->text(QAccessible::Name);
        const QString where = form.name().c_str() + QString(".") + widget->objectName();
        // Russian, unless it is what the control shows (the credits in English).
        const auto* label = qobject_cast<const QLabel*>(widget);
        const QString shown = label ? label->text().simplified() : QString();
        QVERIFY2(name.contains(russian) || (!shown.isEmpty() && name == shown),
                 qPrintable(where + ": «" + name + "»"));
        QVERIFY2(!names.contains(name), qPrintable(where + ": the name «" + name + "» again"));
        names.insert(name);
        QVERIFY2(expectedRole(widget) != QAccessible::NoRole, qPrintable(where));
        QCOMPARE(accessible->role(), expectedRole(widget));
    }
    if (form.window()->findChild<QMenuBar*>()) {
        for (const QAction* action : form.window()->findChildren<QAction*>()) {
            if (action->text().isEmpty()) continue;
            QVERIFY2(action->text().contains(russian), qPrintable(action->text()));
        }
    }
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // A screen reader runs: the program's boxes are what it reads, from the start.
    void init() { QAccessible::setActive(true); }
    void cleanup() { QAccessible::setActive(false); }

    void everyWindowNamesItsControls() {
        MainWindowBench bench;
        checkWindow(bench.window());
        bench.window().graph().graphWindow().get();
        checkWindow(bench.window().graph().graphWindow().get());
        checkWindow(bench.window().graph().splash().get());
        checkWindow(bench.window().aboutWindow().get());
        checkWindow(bench.window().cdWindow().get());
        checkWindow(bench.window().hiddenMessageWindow().get());
    }

    void namesFollowThePanels() {
        MainWindowBench bench;
        const auto name = [&](const char* control) {
            QWidget* widget = bench.window().findControl(control)->widget();
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(name("Text3"), QString("Числа, история, строка 3"));
        QCOMPARE(name("ch7"), QString("Числа, символ 7"));
        QCOMPARE(name("List2"), QString("Числа, длина результата"));
        QCOMPARE(name("Text28"), QString("Двоичные числа, история, строка 7"));
        QCOMPARE(name("CS15"), QString("Числа и символы, символ 15"));
        QCOMPARE(name("Command5"), QString("Генерировать, Символы"));
        QCOMPARE(name("Command9"), QString("Удалить историю, Двоичные числа"));
        QCOMPARE(name("Command3"), QString("Удалить результат, Числа"));
        QCOMPARE(name("Label3"), QString("Сайт программы: www.example.com"));
        QCOMPARE(name("Label4"), QString("Мессенджер: 123-456-789"));
        QCOMPARE(name("Label5"), QString("Почта: pell@example.org"));
        QCOMPARE(name("Label1(0)"), QString("Числа"));
        QCOMPARE(name("Label6"), QString("Часы: 10:00:00"));
        QCOMPARE(name("Label7"), QString("День недели: воскресенье"));
        bench.advance(1000);
        QCOMPARE(name("Label6"), QString("Часы: 10:00:01"));
        // Heard without the picture, the CD window's buttons say what they move.
        ui::Form& cd = bench.window().cdWindow().get();
        for (const auto& [button, said] : {std::pair{"Command1", "Открыть лоток дисковода F"},
                                           std::pair{"Command2", "Закрыть лоток дисковода F"}}) {
            QWidget* widget = cd.findControl(button)->widget();
            QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name),
                     QString(said));
        }
    }

    // Every one-line field, the program's own and those of Qt's boxes, gives its text
    // attributes as one run over the whole text: a screen reader that builds its line from
    // the runs (Orca) then reads the line whole, not one character short.
    void textFieldsAreOneRun() {
        MainWindowBench bench;
        bench.services.random.setFallback(0.99f);  // every settle poll settles at once
        testing::kDigitsPanel.start(bench, " 6");
        bench.advance(3000);
        QInputDialog input;
        input.setTextValue("пастилка");
        QColorDialog colours(QColor(0x12, 0x34, 0x56));
        QList<QWidget*> fields = {bench.window().findControl("Text1")->widget(),
                                  bench.window().findControl("CH1")->widget()};
        for (QDialog* box : std::initializer_list<QDialog*>{&input, &colours}) {
            for (QLineEdit* line : box->findChildren<QLineEdit*>()) fields << line;
            for (QAbstractSpinBox* spin : box->findChildren<QAbstractSpinBox*>()) fields << spin;
        }
        QStringList texts;
        for (QWidget* field : fields) {
            QAccessibleTextInterface* text =
                QAccessible::queryAccessibleInterface(field)->textInterface();
            QVERIFY2(text, qPrintable(field->objectName()));
            const int length = text->characterCount();
            texts << text->text(0, length);
            for (int offset = 0; offset < length; ++offset) {
                int start = -1, end = -1;
                text->attributes(offset, &start, &end);
                QCOMPARE(std::pair(start, end), std::pair(0, length));
            }
        }
        QCOMPARE(texts[0].size(), 6);
        QVERIFY(texts.contains("пастилка"));
        QVERIFY(texts.contains("#123456"));
        QVERIFY(texts.contains("52"));  // blue, in its spin box and in the box's own field
    }

    // Once a graph is drawn, Tab goes on from the buttons to the points in the order of
    // their rows, the arrows step between them, and each is read by its colour and place,
    // as its row shows them.
    void graphPointsByKeyboard() {
        MainWindowBench bench;
        bench.click("график(3)");
        bench.advance(1000);
        graph::GraphWindow& graph = bench.window().graph().graphWindow().get();
        bench.click(graph, "Command1");
        bench.advance(1000);
        QApplication::setActiveWindow(graph.window());
        graph.findControl("Command1")->widget()->setFocus();
        const struct {
            const char* point;
            const char* colour;
            const char* x;
            const char* y;
        } rows[] = {{"Option2", "Белая", "Label49", "Label50"},
                    {"Option5", "Чёрная", "Label51", "Label52"},
                    {"Option6", "Красная", "Label53", "Label54"},
                    {"Option3", "Голубая", "Label55", "Label56"},
                    {"Option4", "Розовая", "Label57", "Label58"},
                    {"Option1", "Зелёная", "Label59", "Label60"},
                    {"Option7", "Синяя", "Label61", "Label62"}};
        int step = 0;
        for (const auto& row : rows) {
            QTest::keyClick(QApplication::focusWidget(), step++ % 2 ? Qt::Key_Down : Qt::Key_Tab);
            QWidget* point = graph.findControl(row.point)->widget();
            QCOMPARE(QApplication::focusWidget(), point);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(point);
            QCOMPARE(accessible->role(), QAccessible::Graphic);
            QCOMPARE(accessible->text(QAccessible::Name),
                     QString::fromStdString(std::string(row.colour) + " точка: X " +
                                            bench.text(graph, row.x) + ", Y " +
                                            bench.text(graph, row.y)));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), graph.findControl("Option1")->widget());
    }

    // Qt's colour chooser names each of its colours, and moving between them tells which.
    void colourCellsAreNamed() {
        MainWindowBench bench;           // the program's accessibility in place
        QColorDialog dialog(Qt::black);  // the keyboard comes into the wells on black
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QList<QWidget*> wells;
        for (QObject* child : dialog.children())
            if (child->inherits("QWellArray")) wells << static_cast<QWidget*>(child);
        QCOMPARE(wells.size(), 2);
        QAccessibleInterface* basic = QAccessible::queryAccessibleInterface(wells[0]);
        QCOMPARE(basic->role(), QAccessible::List);
        QCOMPARE(basic->childCount(), 48);
        // Down each column: the cell in row r of column c is colour r + 6c.
        const std::pair<int, const char*> named[] = {
            {0, "чёрный, #000000"},        {1, "тёмно-синий, #00007F"}, {2, "синий, #0000FF"},
            {6, "тёмно-красный, #AA0000"}, {9, "красный, #FF0000"},     {18, "коричневый, #AA5500"},
            {38, "бирюзовый, #00FFFF"},    {45, "жёлтый, #FFFF00"},     {47, "белый, #FFFFFF"}};
        for (const auto& [index, name] : named) {
            QAccessibleInterface* cell = basic->child(index);
            QCOMPARE(cell->role(), QAccessible::ListItem);
            QCOMPARE(cell->text(QAccessible::Name), QString(name));
            QCOMPARE(cell->parent(), basic);
            QCOMPARE(basic->indexOfChild(cell), index);
        }
        wells[0]->setFocus();
        QCOMPARE(basic->focusChild(), basic->child(0));
        QTest::keyClick(wells[0], Qt::Key_Right);  // row 0, column 1
        QCOMPARE(basic->focusChild(), basic->child(6));
        QVERIFY(basic->child(6)->state().focused);
        QTest::keyClick(wells[0], Qt::Key_Down);
        QCOMPARE(basic->focusChild()->text(QAccessible::Name), QString("тёмно-пурпурный, #AA007F"));
        QTest::keyClick(wells[0], Qt::Key_Space);  // chosen
        QVERIFY(basic->child(7)->state().selected);
        QAccessibleInterface* custom = QAccessible::queryAccessibleInterface(wells[1]);
        QCOMPARE(custom->childCount(), QColorDialog::customCount());
        QCOMPARE(custom->child(3)->text(QAccessible::Name), QString("белый, #FFFFFF"));
    }

    // Tab follows the panels from left to right, and each from top to bottom, through
    // what a person acts on: the history rows to copy, the buttons and the lists. The
    // result cells are left out, but still take a click. The keyboard starts at the
    // digits panel's length.
    void tabOrder() {
        MainWindowBench bench;
        QCOMPARE(bench.window().window()->focusWidget(),
                 bench.window().findControl("List2")->widget());
        QStringList expected;
        const char* panels[][3] = {{"Command3", "List2", "Command1"},
                                   {"Command10", "List1", "Command5"},
                                   {"Command11", "List3", "Command6"},
                                   {"Command7", "List4", "Command8"}};
        const char* clearHistory[] = {"Command4", "Command12", "Command2", "Command9"};
        for (int p = 0; p < 4; ++p) {
            for (int k = 1; k <= 7; ++k) expected << QString("Text%1").arg(7 * p + k);
            expected << panels[p][0] << panels[p][1] << panels[p][2] << clearHistory[p];
        }
        QStringList chain;
        QWidget* widget = bench.window().findControl("Text1")->widget();
        for (int step = 0; step <= expected.size(); ++step) {
            chain << widget->objectName();
            do {
                widget = widget->nextInFocusChain();
            } while (widget->objectName().isEmpty() || !(widget->focusPolicy() & Qt::TabFocus));
        }
        QCOMPARE(chain, expected + QStringList{"Text1"});  // and round again
        for (const std::string& cell : testing::kDigitCells)
            QCOMPARE(bench.window().findControl(cell)->widget()->focusPolicy(), Qt::ClickFocus);
    }

    // The length list by keyboard: with nothing chosen the first Down, Up, Home or Space
    // chooses " 1"; Up at the top stays there; digits typed choose their length.
    void lengthListByKeyboard_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Down") << QList<int>{Qt::Key_Down} << " 1";
        QTest::newRow("Space") << QList<int>{Qt::Key_Space} << " 1";
        QTest::newRow("Home") << QList<int>{Qt::Key_Home} << " 1";
        QTest::newRow("Up") << QList<int>{Qt::Key_Up} << " 1";
        QTest::newRow("Up at the top") << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Up} << " 1";
        QTest::newRow("Down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << " 2";
        QTest::newRow("End") << QList<int>{Qt::Key_End} << " 15";
        QTest::newRow("7") << QList<int>{Qt::Key_7} << " 7";
        QTest::newRow("1 2") << QList<int>{Qt::Key_1, Qt::Key_2} << " 12";
        QTest::newRow("1 9 makes 9") << QList<int>{Qt::Key_1, Qt::Key_9} << " 9";
        QTest::newRow("1 2 3 makes 3") << QList<int>{Qt::Key_1, Qt::Key_2, Qt::Key_3} << " 3";
        QTest::newRow("Down after 7") << QList<int>{Qt::Key_7, Qt::Key_Down} << " 8";
    }
    void lengthListByKeyboard() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, chosen);
        MainWindowBench bench;
        QWidget* list = bench.window().findControl("List2")->widget();
        for (int key : keys) QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(QString::fromStdString(bench.window().control<ui::ListBox>("List2").text()),
                 chosen);
    }

    // A length chosen as a screen reader chooses it (a row selected, the current item left
    // where it was) is the one the list shows, the one Down steps on from, and the length
    // of the run.
    void lengthChosenByAScreenReader() {
        MainWindowBench bench;
        bench.services.random.setFallback(0.99f);  // every settle poll settles at once
        QApplication::setActiveWindow(bench.window().window());
        auto* list = qobject_cast<QListWidget*>(bench.window().findControl("List2")->widget());
        list->setFocus();
        QCOMPARE(list->currentRow(), 0);  // where focus puts it, nothing chosen
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
        QVERIFY(accessible->tableInterface()->selectRow(2));
        const auto& chosen = bench.window().control<ui::ListBox>("List2");
        QCOMPARE(chosen.text(), std::string(" 3"));
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(list->indexAt(QPoint(1, 1)).row(), 2);  // the one line shows " 3"
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(chosen.text(), std::string(" 4"));
        QTest::keyClick(list, Qt::Key_Up);
        bench.click("Command1");
        bench.advance(3000);
        QCOMPARE(QString::fromStdString(bench.text("Text1")).size(), 3);
    }

    // Two digits make one number when they were pressed within the keyboard's interval of
    // each other, by the presses' own times, however late the program gets to them.
    void typedDigitsGoByWhenTheyWerePressed_data() {
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("chosen");
        const int interval = QApplication::keyboardInputInterval();
        QTest::newRow("quick") << 50 << " 12";
        QTest::newRow("just within") << interval - 1 << " 12";
        QTest::newRow("at the interval") << interval << " 2";
        QTest::newRow("slow") << interval * 3 << " 2";
    }
    void typedDigitsGoByWhenTheyWerePressed() {
        QFETCH(int, gap);
        QFETCH(QString, chosen);
        MainWindowBench bench;
        QWidget* list = bench.window().findControl("List1")->widget();
        const quint64 first = 5'000'000;
        for (const auto& [key, text, at] :
             {std::tuple{Qt::Key_1, "1", first}, std::tuple{Qt::Key_2, "2", first + gap}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
            press.setTimestamp(at);
            QApplication::sendEvent(list, &press);
        }
        QCOMPARE(QString::fromStdString(bench.window().control<ui::ListBox>("List1").text()),
                 chosen);
    }

    // Where the keyboard is shows plainly: a focused button or list wears a dark frame two
    // pixels wide on all four sides, over the list's scroll bar too.
    void focusShows() {
        MainWindowBench bench;
        QApplication::setActiveWindow(bench.window().window());
        for (const char* name : {"Command1", "Command3", "Command4", "List2"}) {
            QWidget* widget = bench.window().findControl(name)->widget();
            // As the window shows it, with whatever of its neighbours overlaps it.
            QWidget* window = widget->window();
            const QRect area(widget->mapTo(window, QPoint()), widget->size());
            widget->clearFocus();
            const QImage unfocused = window->grab(area).toImage();
            widget->setFocus();
            QVERIFY(widget->hasFocus());
            const QImage focused = window->grab(area).toImage();
            QCOMPARE(focused.size(), unfocused.size());
            const int w = focused.width(), h = focused.height();
            // Each of the two outermost lines of a side, corners aside: how much is dark.
            const auto dark = [&](int x0, int y0, int dx, int dy, int length) {
                int count = 0;
                for (int k = 3; k < length - 3; ++k)
                    count += qGray(focused.pixel(x0 + k * dx, y0 + k * dy)) < 64;
                return count * 100 / (length - 6);
            };
            const struct {
                const char* side;
                int x0, y0, dx, dy, length, inward_x, inward_y;
            } sides[] = {{"top", 0, 0, 1, 0, w, 0, 1},
                         {"bottom", 0, h - 1, 1, 0, w, 0, -1},
                         {"left", 0, 0, 0, 1, h, 1, 0},
                         {"right", w - 1, 0, 0, 1, h, -1, 0}};
            // Two neighbouring lines, dark nearly all along, within a few pixels of the edge.
            for (const auto& side : sides) {
                QStringList seen;
                bool framed = false;
                int previous = 0;
                for (int line = 0; line < 6 && !framed; ++line) {
                    const int percent =
                        dark(side.x0 + line * side.inward_x, side.y0 + line * side.inward_y,
                             side.dx, side.dy, side.length);
                    seen << QString::number(percent);
                    framed = previous >= 90 && percent >= 90;
                    previous = percent;
                }
                QVERIFY2(framed, qPrintable(QStringLiteral("%1, %2: dark %3% line by line")
                                                .arg(name, side.side, seen.join("%, "))));
            }
        }
    }

    // Until a length is chosen the list says so; afterwards it says which length it is.
    void listSaysNoLengthIsChosen() {
        MainWindowBench bench;
        QWidget* list = bench.window().findControl("List3")->widget();
        const auto description = [&] {
            return QAccessible::queryAccessibleInterface(list)->text(QAccessible::Description);
        };
        QCOMPARE(description(), QString("Выберите длину результата"));
        QCOMPARE(list->toolTip(), QString("Выберите длину результата"));
        QVERIFY(list->palette().color(QPalette::Text) !=
                QApplication::palette().color(QPalette::Text));
        bench.choose("List3", " 4");
        QCOMPARE(description(), QString("выбрано 4"));
        QCOMPARE(list->toolTip(), QString());
        QCOMPARE(list->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::Text));
    }

    // A filing says so on its slot, the result in its description; the flicker of the cells
    // says nothing of the kind. (The events themselves reach only a real screen reader's
    // bus: the desktop test counts them.)
    void filingIsAnnounced() {
        MainWindowBench bench;
        const auto description = [&](const std::string& name) {
            QWidget* widget = bench.window().findControl(name)->widget();
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
        };
        testing::kDigitsPanel.start(bench, " 2");
        bench.draws({0.1f, 0.2f, 0.3f, 0.4f});  // flicker before settling
        for (int ms = 0; ms < 500; ms += 10) {
            bench.advance(10);
            for (const std::string& cell : testing::kDigitCells)
                QCOMPARE(description(cell), QString());
        }
        testing::kDigitsPanel.settleNext(bench, {0.5f});
        testing::kDigitsPanel.settleNext(bench, {0.6f});
        QCOMPARE(description("Text1"), QString());
        bench.advance(1000);
        QCOMPARE(description("Text1"), QString("Записан результат: 4 5"));
        QCOMPARE(description("Text2"), QString());
        bench.click("Command4");  // an emptied history holds no result just filed
        QCOMPARE(description("Text1"), QString());
    }

    // A screen reader hears each filing once, with its panel, whatever has focus; and the
    // graph's sums when a pass ends, the CD window's text as it opens and its new status.
    void announcementsAreHeard() {
        Heard heard;
        MainWindowBench bench;
        for (const auto* panel : {&testing::kDigitsPanel, &testing::kBinaryPanel}) {
            panel->start(bench, " 2");
            bench.advance(2000);
        }
        bench.services.random.setFallback(0.99f);
        testing::kSymbolsPanel.start(bench, " 2");
        bench.advance(3000);
        bench.services.random.setFallback(0.0f);
        testing::kMixedPanel.start(bench, " 2");
        bench.advance(3000);
        // Said character by character, capitals named, though the rows hold the results
        // as they are.
        QCOMPARE(heard.take(), (QStringList{"Числа: 9 9", "Двоичные числа: 1 1", "Символы: ж, ж",
                                            "Числа и символы: заглавная И, заглавная И"}));
        const char* rows[] = {"Text1", "Text22", "Text8", "Text15"};
        const char* filed[] = {"99", "11", "жж", "ИИ"};
        for (int k = 0; k < 4; ++k) QCOMPARE(bench.text(rows[k]), std::string(filed[k]));
        bench.advance(5000);
        QCOMPARE(heard.take(), QStringList{});  // nothing from the flicker or the clock

        bench.click("график(3)");
        bench.advance(1000);
        graph::GraphWindow& graph = bench.window().graph().graphWindow().get();
        bench.click(graph, "Command1");
        bench.advance(1000);
        QCOMPARE(heard.take(), QStringList{QString::fromStdString(
                                   "Точки нанесены. Сумма X: " + bench.text(graph, "Label65") +
                                   ", сумма Y: " + bench.text(graph, "Label67"))});

        bench.click("CD");
        bench.click(bench.window().cdWindow().get(), "Command1");
        bench.click(bench.window().cdWindow().get(), "Command2");
        QCOMPARE(heard.take(), (QStringList{"Имя вашего CD-ROM должно быть F ! Нет задания",
                                            "Открыть CD-ROM", "Закрыть CD-ROM"}));
        bench.click("CD");  // chosen again: said again
        QCOMPARE(heard.take(), QStringList{"Имя вашего CD-ROM должно быть F ! Закрыть CD-ROM"});
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
