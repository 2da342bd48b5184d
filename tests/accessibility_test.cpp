// What a screen reader gets from every window: a Russian name for each control, unique in
// its window, the role of its kind, and one announcement when a result is filed.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

#include "tests/support/generator_steps.h"
#include "tests/support/main_window_bench.h"

using testing::MainWindowBench;

namespace {

QAccessible::Role expectedRole(const QWidget* widget) {
    if (qobject_cast<const QLabel*>(widget)) return QAccessible::StaticText;
    if (qobject_cast<const QLineEdit*>(widget)) return QAccessible::EditableText;
    if (qobject_cast<const QPlainTextEdit*>(widget)) return QAccessible::EditableText;
    if (qobject_cast<const QListWidget*>(widget)) return QAccessible::List;
    if (qobject_cast<const QRadioButton*>(widget)) return QAccessible::RadioButton;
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
        const QString name = accessible->text(QAccessible::Name);
        const QString where = form.name().c_str() + QString(".") + widget->objectName();
        QVERIFY2(name.contains(russian), qPrintable(where + ": «" + name + "»"));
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
            QWidget* widget = bench.window().find(control)->widget();
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(name("Text3"), QString("Числа, история, строка 3"));
        QCOMPARE(name("ch7"), QString("Числа, символ 7"));
        QCOMPARE(name("List2"), QString("Числа, длина результата"));
        QCOMPARE(name("Text28"), QString("Двоичные числа, история, строка 7"));
        QCOMPARE(name("CS15"), QString("Числа и символы, символ 15"));
        QCOMPARE(name("Command5"), QString("Символы, генерировать"));
        QCOMPARE(name("Label6"), QString("Часы: 10:00:00"));
        QCOMPARE(name("Label7"), QString("День недели: воскресенье"));
        bench.advance(1000);
        QCOMPARE(name("Label6"), QString("Часы: 10:00:01"));
    }

    // Tab follows the panels from left to right, and each from top to bottom.
    void tabOrder() {
        MainWindowBench bench;
        QStringList expected;
        const char* panels[][4] = {{"Text", "Command3", "List2", "Command1"},
                                   {"Text", "Command10", "List1", "Command5"},
                                   {"Text", "Command11", "List3", "Command6"},
                                   {"Text", "Command7", "List4", "Command8"}};
        const char* clearHistory[] = {"Command4", "Command12", "Command2", "Command9"};
        for (int p = 0; p < 4; ++p) {
            for (int k = 1; k <= 7; ++k) expected << QString("Text%1").arg(7 * p + k);
            expected << panels[p][1] << panels[p][2] << panels[p][3] << clearHistory[p];
            for (int k = 1; k <= 15; ++k)
                expected << QString::fromStdString(p == 0 ? testing::kDigitCells[k - 1]
                                                          : std::string(p == 1   ? "sym"
                                                                        : p == 2 ? "CS"
                                                                                 : "odin") +
                                                                std::to_string(k));
        }
        QStringList chain;
        QWidget* widget = bench.window().find("Text1")->widget();
        for (int step = 0; step < expected.size(); ++step) {
            chain << widget->objectName();
            do {
                widget = widget->nextInFocusChain();
            } while (widget->objectName().isEmpty() || !(widget->focusPolicy() & Qt::TabFocus));
        }
        QCOMPARE(chain, expected);
    }

    // Until a length is chosen the list says so; afterwards it no longer does.
    void listSaysNoLengthIsChosen() {
        MainWindowBench bench;
        QWidget* list = bench.window().find("List3")->widget();
        const auto description = [&] {
            return QAccessible::queryAccessibleInterface(list)->text(QAccessible::Description);
        };
        QCOMPARE(description(), QString("Выберите длину результата"));
        QCOMPARE(list->toolTip(), QString("Выберите длину результата"));
        QVERIFY(list->palette().color(QPalette::Text) !=
                QApplication::palette().color(QPalette::Text));
        bench.choose("List3", " 4");
        QCOMPARE(description(), QString());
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
            QWidget* widget = bench.window().find(name)->widget();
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
        QCOMPARE(description("Text1"), QString("Записан результат: 45"));
        QCOMPARE(description("Text2"), QString());
        bench.click("Command4");  // an emptied history holds no result just filed
        QCOMPARE(description("Text1"), QString());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
