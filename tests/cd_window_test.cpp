// The CD door window: its layout, the commands its buttons send and the status they
// write, and its life as the one shared instance behind the menu item.
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include "tests/support/main_window_bench.h"
#include "ui/command_button.h"
#include "ui/faces.h"
#include "ui/image.h"
#include "ui/label.h"

using testing::MainWindowBench;

namespace {

const std::string kOpen = "Open f:/: Alias vvf:/ Type CDAudio";
const std::string kDoorOpen = "Set vvf:/ Door Open";
const std::string kDoorClosed = "Set vvf:/ Door Closed";
using Commands = std::vector<std::string>;

utilities::CdWindow& cdWindow(MainWindowBench& bench) {
    return bench.window().cdWindow().get();
}

QRectF bounds(const ui::Control& control) {
    return {control.left(), control.top(), control.width(), control.height()};
}

}  // namespace

class CdWindowTest : public QObject {
    Q_OBJECT

private slots:
    void layout() {
        MainWindowBench bench;
        bench.click("CD");
        utilities::CdWindow& w = cdWindow(bench);
        QVERIFY(w.isVisible());
        QCOMPARE(w.caption(), std::string("Открывалка вашего CD-ROM"));
        QCOMPARE(w.surface()->size(), QSize(407, 272));  // 6105 x 4080 twips
        QCOMPARE(bounds(w.control<ui::Image>("Image1")), QRectF(0, 0, 6105, 4080));

        struct Expected {
            const char* name;
            const char* text;
            QRectF bounds;
            QColor color;  // the text's, or a button's face
            int pixels;    // the point size at 96 dots per inch
            bool bold;
        };
        const Expected controls[] = {
            {"Label1", "Имя вашего CD-ROM должно быть F !", {240, 0, 4935, 855}, Qt::red, 16, true},
            {"Label2", "Нет задания", {1680, 360, 2535, 975}, Qt::green, 18, true},
            {"Command1", "Открыть", {480, 2160, 1455, 855}, Qt::cyan, 16, false},
            {"Command2", "Закрыть", {3960, 2160, 1455, 855}, QColor(192, 192, 0), 18, false},
            {"Label3", "www.example.com", {960, 3120, 4215, 855}, Qt::red, 29, true},
        };
        for (const Expected& e : controls) {
            const ui::Control* control = w.findControl(e.name);
            QVERIFY2(control, e.name);
            const auto* button = dynamic_cast<const ui::CommandButton*>(control);
            QCOMPARE(button ? button->caption() : bench.text(w, e.name), std::string(e.text));
            QCOMPARE(bounds(*control), e.bounds);
            const QWidget* widget = control->widget();
            QCOMPARE(widget->palette().color(button ? QPalette::Button : QPalette::WindowText),
                     e.color);
            QCOMPARE(widget->font().pixelSize(), e.pixels);
            QCOMPARE(widget->font().bold(), e.bold);
            // The labels are drawn over the picture.
            if (!button) QVERIFY(!widget->autoFillBackground());
        }
        // The condensed face of the address: narrower than the window's usual face.
        const QWidget* address = w.findControl("Label3")->widget();
        QFont usual = address->font();
        usual.setFamilies(ui::drawnFaces("MS Sans Serif"));
        QVERIFY(QFontMetrics(address->font()).horizontalAdvance("www.example.com") <
                QFontMetrics(usual).horizontalAdvance("www.example.com"));

        QCOMPARE(w.findControl("Command1")->widget()->nextInFocusChain(),
                 w.findControl("Command2")->widget());
        QCOMPARE(bench.services.media.commands, Commands{});  // nothing runs at load
    }

    // Each click sends the open command again and goes on whatever the layer answers; the
    // label tells what was asked for, not what happened.
    void buttonsSendTheirCommands() {
        MainWindowBench bench;
        bench.click("CD");
        utilities::CdWindow& w = cdWindow(bench);
        bench.services.media.codes = {0, 0, 289, 262};  // the second open finds the alias open
        bench.click(w, "Command1");
        bench.click(w, "Command1");
        QCOMPARE(bench.services.media.commands, (Commands{kOpen, kDoorOpen, kOpen, kDoorOpen}));
        QCOMPARE(bench.text(w, "Label2"), std::string("Открыть CD-ROM"));

        bench.services.media.commands.clear();
        bench.click(w, "Command2");
        QCOMPARE(bench.services.media.commands, (Commands{kOpen, kDoorClosed}));
        QCOMPARE(bench.text(w, "Label2"), std::string("Закрыть CD-ROM"));
        QVERIFY(bench.boxes().shown.empty());
        QCOMPARE(bench.services.programEnd.calls, 0);
    }

    // One window: a second use brings it forward as it was left; closing it discards it,
    // and the next use shows it afresh, sending the open command again at its first click.
    void oneWindowAtATime() {
        MainWindowBench bench;
        bench.click("CD");
        utilities::CdWindow* first = &cdWindow(bench);
        bench.click(*first, "Command1");
        first->hide();
        bench.click("CD");
        QCOMPARE(&cdWindow(bench), first);
        QVERIFY(first->isVisible());
        QCOMPARE(bench.text(*first, "Label2"), std::string("Открыть CD-ROM"));
        int windows = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            windows += widget->objectName() == "Form5";
        QCOMPARE(windows, 1);

        bench.closeWindow(*first);
        QVERIFY(!bench.window().cdWindow().exists());
        bench.click("CD");
        utilities::CdWindow& second = cdWindow(bench);
        QVERIFY(second.isVisible());
        QCOMPARE(bench.text(second, "Label2"), std::string("Нет задания"));
        bench.services.media.commands.clear();
        bench.click(second, "Command2");
        QCOMPARE(bench.services.media.commands, (Commands{kOpen, kDoorClosed}));
    }
};

QTEST_MAIN(CdWindowTest)
#include "cd_window_test.moc"
