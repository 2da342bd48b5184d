// Every text fits its control as the user sees it: each label and button caption of every
// window, wrapped where the control wraps, and the widest result each panel can produce in
// its history rows. Run as built and again at twice the scale (QT_SCALE_FACTOR=2).
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QtTest>

#include "generators/panel.h"
#include "graph/graph_opener.h"
#include "graph/graph_window.h"
#include "graph/wait_splash.h"
#include "info/about_window.h"
#include "info/hidden_message_window.h"
#include "tests/support/main_window_bench.h"
#include "ui/command_button.h"
#include "ui/label.h"
#include "ui/text_box.h"
#include "utilities/cd_window.h"

using testing::MainWindowBench;

namespace {

// Where a text does not fit: "" when it does.
QString overflow(const QString& text, const QFont& font, const QRect& area, int lineSpacing) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    int lines = 0;
    QString last;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        widest = std::max(widest, line.naturalTextWidth());
        last = text.mid(line.textStart(), line.textLength());
        ++lines;
    }
    layout.endLayout();
    // Down to the ink of the last line: a face's descent may reach past what it draws.
    const qreal ink = std::max<qreal>(0, metrics.tightBoundingRect(last).bottom());
    const qreal height =
        metrics.height() * (lines - 1) * lineSpacing / 100.0 + metrics.ascent() + ink;
    if (widest > area.width() + 0.01)
        return QStringLiteral("%1 wide in %2").arg(widest).arg(area.width());
    if (height > area.height() + 0.01)
        return QStringLiteral("%1 lines, %2 high in %3").arg(lines).arg(height).arg(area.height());
    return {};
}

// The ink of a label's caption as drawn, each line of it, in the window's surface.
QList<QRectF> inkOf(const ui::Label& label) {
    const auto* widget = static_cast<const QLabel*>(label.widget());
    const QString text = QString::fromStdString(label.caption());
    const QRect area = widget->contentsRect().translated(widget->pos());
    QTextLayout layout(text, widget->font());
    QTextOption option(widget->alignment());
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QFontMetricsF metrics(widget->font());
    QList<QRectF> ink;
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        const QString part = text.mid(line.textStart(), line.textLength());
        const qreal left = (widget->alignment() & Qt::AlignHCenter)
                               ? (area.width() - line.naturalTextWidth()) / 2
                               : 0;
        // The blanks that place a caption ("        2008 Year") draw no ink.
        qsizetype blanks = 0;
        while (blanks < part.size() && part[blanks].isSpace()) ++blanks;
        const QString shown = part.mid(blanks).trimmed();
        const QRectF tight = metrics.tightBoundingRect(shown);
        const qreal leading = metrics.horizontalAdvance(part.left(blanks));
        if (!shown.isEmpty())
            ink << tight.translated(area.left() + left + leading,
                                    area.top() + y + metrics.ascent());
        y += metrics.height() * label.lineSpacing() / 100.0;
    }
    layout.endLayout();
    return ink;
}

// No line of the window runs through a caption's ink.
void checkLinesClearTexts(ui::Form& form) {
    for (const ui::Control* control : form.controls()) {
        const auto* label = dynamic_cast<const ui::Label*>(control);
        if (!label || !label->visible()) continue;
        for (const QRectF& ink : inkOf(*label)) {
            for (const ui::Line* line : form.lines()) {
                if (!line->visible()) continue;
                const QPointF from(qRound(line->x1() / ui::kTwipsPerPixel),
                                   qRound(line->y1() / ui::kTwipsPerPixel));
                const QPointF to(qRound(line->x2() / ui::kTwipsPerPixel),
                                 qRound(line->y2() / ui::kTwipsPerPixel));
                // Lines across or along the window only: a pixel wide, centred on the points.
                // An end that meets a caption (the axis's "X") runs through nothing.
                if (from.x() != to.x() && from.y() != to.y()) continue;
                const bool across = from.y() == to.y();
                const QRectF drawn = QRectF(from, to).normalized().adjusted(
                    across ? 1 : -0.5, across ? -0.5 : 1, across ? -1 : 0.5, across ? 0.5 : -1);
                QVERIFY2(!drawn.intersects(ink),
                         qPrintable(QString::fromStdString(form.name() + "." + line->name() +
                                                           " runs through " + label->name()) +
                                    " «" + QString::fromStdString(label->caption()) + "»"));
            }
        }
    }
}

// Every visible label and button caption of the window fits; labels wrap, and so do the
// buttons, within the face's three-pixel bevel.
const QStringList kShippedFaces = {"Liberation Sans", "Liberation Sans Narrow", "Liberation Mono",
                                   "Dancing Script"};

void checkCaptions(ui::Form& form) {
    int checked = 0;
    for (const ui::Control* control : form.controls()) {
        const QWidget* widget = control->widget();
        if (!widget || !control->visible()) continue;
        QString text;
        QRect area;
        int spacing = 100;
        if (const auto* label = dynamic_cast<const ui::Label*>(control)) {
            text = QString::fromStdString(label->caption());
            area = static_cast<const QLabel*>(widget)->contentsRect();
            spacing = label->lineSpacing();
        } else if (const auto* button = dynamic_cast<const ui::CommandButton*>(control)) {
            text = QString::fromStdString(button->caption());
            area = widget->rect().adjusted(3, 3, -3, -3);
        } else {
            continue;
        }
        if (text.trimmed().isEmpty()) continue;
        // Drawn with a face the program ships and measures, never a system face that has
        // the name the window asks for.
        const QString face = QFontInfo(widget->font()).family();
        QVERIFY2(kShippedFaces.contains(face),
                 qPrintable(QString::fromStdString(form.name() + "." + control->name()) +
                            " is drawn with " + face));
        const QString problem = overflow(text, widget->font(), area, spacing);
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QString::fromStdString(form.name() + "." + control->name()) + " «" +
                            text + "»: " + problem));
        ++checked;
    }
    QVERIFY(checked > 0);
}

// The width a line box gives its text: its contents less QLineEdit's two pixels a side.
int room(const QLineEdit& edit) {
    QStyleOptionFrame panel;
    panel.initFrom(&edit);
    panel.rect = edit.contentsRect();
    panel.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    panel.state |= QStyle::State_Sunken;
    panel.features = QStyleOptionFrame::None;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &edit);
    return contents.marginsRemoved(edit.textMargins()).width() - 4;
}

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindow() {
        MainWindowBench bench;
        checkCaptions(bench.window());
        checkLinesClearTexts(bench.window());
        // The clock's other text, the site's address.
        bench.window().control<ui::Label>("Label6").setCaption(app::kContactAddress);
        checkCaptions(bench.window());
    }

    // Fifteen of a panel's widest characters read whole in every history row.
    void widestResults_data() {
        QTest::addColumn<int>("firstSlot");
        QTest::addColumn<QStringList>("widest");
        const QStringList letters{"Ш", "Щ", "Ю", "Ы", "М", "Ф", "Ж", "ж", "щ"};
        QTest::newRow("digits") << 1 << QStringList{"0", "4", "8"};
        QTest::newRow("symbols") << 8 << letters;
        QTest::newRow("mixed") << 15 << (letters + QStringList{"0", "8"});
        QTest::newRow("binary") << 22 << QStringList{"0", "1"};
    }
    // As QLineEdit lays them out; a row nobody has come into draws just as QLineEdit
    // does (text_box_test).
    void widestResults() {
        QFETCH(int, firstSlot);
        QFETCH(QStringList, widest);
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        MainWindowBench bench;
        for (int k = 0; k < generators::kSlots; ++k) {
            auto& slot =
                bench.window().control<ui::TextBox>("Text" + std::to_string(firstSlot + k));
            const auto* edit = static_cast<const QLineEdit*>(slot.widget());
            for (const QString& character : widest) {
                const QString result = character.repeated(15);
                slot.setText(result.toStdString());
                const qreal width = QFontMetricsF(edit->font()).horizontalAdvance(result);
                QVERIFY2(width <= room(*edit),
                         qPrintable(QStringLiteral("«%1» is %2 wide, the row has %3")
                                        .arg(result)
                                        .arg(width)
                                        .arg(room(*edit))));
                QCOMPARE(slot.text(), result.toStdString());
                QVERIFY(edit->font().stretch() == QFont::AnyStretch ||
                        edit->font().stretch() >= 50);
            }
            // The usual face again where the text fits.
            slot.setText("0");
            QCOMPARE(edit->font().stretch(), int(QFont::AnyStretch));
        }
    }

    void otherWindows() {
        MainWindowBench bench;
        // The splash as it shows, then the graph window.
        bench.click("график(3)");
        bench.advance(100);
        checkCaptions(bench.window().graph().splash().get());
        bench.advance(1000);
        graph::GraphWindow& graph = bench.window().graph().graphWindow().get();
        checkCaptions(graph);
        checkLinesClearTexts(graph);
        // The axis numbers stand apart: a blank at least (four pixels) between one's ink and
        // the next's, where the digits of one number are a pixel apart.
        QList<QRectF> numbers;
        for (int n = 1; n <= 20; ++n) {
            for (const ui::Control* control : graph.controls()) {
                if (!control->widget()) continue;
                const QString name = control->widget()->accessibleName();
                if (name == QStringLiteral("Ось X: %1").arg(n))
                    numbers << inkOf(dynamic_cast<const ui::Label&>(*control)).first();
            }
        }
        QCOMPARE(numbers.size(), 20);
        for (int n = 1; n < 20; ++n) {
            QVERIFY2(numbers[n].left() - numbers[n - 1].right() >= 4,
                     qPrintable(QStringLiteral("%1 and %2 touch").arg(n).arg(n + 1)));
        }

        bench.click("CD");
        utilities::CdWindow& cd = bench.window().cdWindow().get();
        checkCaptions(cd);
        checkLinesClearTexts(cd);
        for (const char* button : {"Command1", "Command2"}) {
            bench.click(cd, button);
            checkCaptions(cd);  // each status
        }

        bench.click("программа(2)");
        checkCaptions(bench.window().aboutWindow().get());
        checkLinesClearTexts(bench.window().aboutWindow().get());

        bench.click("Command4");
        bench.click("Command7");
        bench.type("Text1", "пастилка");
        bench.boxes().typeInput("сонная птица");
        bench.advance(1000);
        checkCaptions(bench.window().hiddenMessageWindow().get());
    }
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
