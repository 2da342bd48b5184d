// The graph window.
#include "graph_window.h"

#include "ui/colors.h"
#include "ui/values.h"
#include "utilities/color_chooser.h"

namespace graph {
namespace {

// One point with its table row: left and top place the option button on the plot before its first
// move, while rowTop places the caption and both value labels in the panel. The colour goes to the
// option button alone.
struct PointRow {
    const char* option;
    ui::Color color;
    double left;
    double top;
    const char* caption;
    const char* captionLabel;
    const char* xLabel;
    const char* yLabel;
    double rowTop;
};

// Row order of the coordinates panel.
constexpr std::array<PointRow, kPoints> kPointRows = {{
    {"Option2", ui::kWhite, 840, 480, "Белая точка:", "Label42", "Label49", "Label50", 1560},
    {"Option5", ui::kBlack, 840, 600, "Чёрная точка:", "Label43", "Label51", "Label52", 2160},
    {"Option6", ui::kRed, 840, 720, "Красная точка:", "Label44", "Label53", "Label54", 2760},
    {"Option3", ui::kCyan, 840, 960, "Голубая точка", "Label45", "Label55", "Label56", 3360},
    {"Option4", ui::kMagenta, 840, 840, "Розовая точка", "Label46", "Label57", "Label58", 3960},
    {"Option1", ui::kDarkGreen, 840, 1080, "Зелёная точка:", "Label47", "Label59", "Label60", 4440},
    {"Option7", ui::kBlue, 840, 1200, "Синяя точка", "Label48", "Label61", "Label62", 5040},
}};
// Indexes into m_points, which is filled in the row order of kPointRows. Moving a row without its
// name here would make kChain and kSegmentEnds pick the wrong point; kCyanPoint, for instance, is
// 3, the row of Option3.
enum { kWhitePoint, kBlackPoint, kRedPoint, kCyanPoint, kPinkPoint, kGreenPoint, kBluePoint };

// Which point each placement timer places: blue first, white last.
constexpr std::array<int, kPoints> kChain = {kBluePoint,  kGreenPoint, kCyanPoint, kPinkPoint,
                                             kBlackPoint, kRedPoint,   kWhitePoint};

// The ends are point indexes. Together the six segments form one open path, white, black, red,
// cyan, pink, green, blue, so the white and blue points have a single line and the others two.
struct SegmentEnds {
    const char* name;
    int from;
    int to;
};
// In the order the drawing step shows them.
constexpr std::array<SegmentEnds, 6> kSegmentEnds = {{
    {"Line80", kWhitePoint, kBlackPoint},
    {"Line75", kRedPoint, kCyanPoint},
    {"Line77", kCyanPoint, kPinkPoint},
    {"Line79", kBlackPoint, kRedPoint},
    {"Line81", kGreenPoint, kBluePoint},
    {"Line78", kGreenPoint, kPinkPoint},
}};

// Names of the number labels under the plot (1 ... 20) and beside it (1 ... 16).
constexpr std::array<const char*, 20> kBottomNumbers = {
    "Label18", "Label19", "Label20", "Label25", "Label24", "Label23", "Label22",
    "Label21", "Label26", "Label27", "Label28", "Label29", "Label31", "Label32",
    "Label33", "Label34", "Label35", "Label36", "Label37", "Label38"};
constexpr std::array<const char*, 16> kLeftNumbers = {
    "Label6",  "Label5", "Label11", "Label12", "Label10", "Label7", "Label15", "Label14",
    "Label13", "Label8", "Label16", "Label9",  "Label4",  "Label3", "Label2",  "Label1"};

}  // namespace

GraphWindow::GraphWindow(ui::Services& services)
    : ui::Form(services, "Form2", "Генератор случайных графиков. Pell", 9480, 6150),
      Line1(*this, "Line1", 840, 360, 840, 4200, ui::kBlack),
      Line2(*this, "Line2", 840, 4200, 5520, 4200, ui::kBlack),
      Label40(*this, "Label40", "y", {720, 0, 255, 375}),
      Label39(*this, "Label39", "X", {5520, 4080, 255, 375}),
      Label41(*this, "Label41", "Программные координаты:", {5880, 840, 3600, 615}),
      Label63(*this, "Label63", "Сумма всех координат (X); (Y)", {0, 4920, 3975, 255}),
      Label64(*this, "Label64", "X", {0, 5160, 375, 495}),
      Label65(*this, "Label65", "NO", {360, 5280, 2655, 375}),
      Label66(*this, "Label66", "Y", {3120, 5160, 375, 495}),
      Label67(*this, "Label67", "NO", {3480, 5280, 2295, 375}),
      Label30(*this, "Label30", "www.example.org", {120, 5640, 5535, 435}),
      Command2(*this, "Command2", "Удалить результат", {5880, 0, 2055, 855}),
      Command1(*this, "Command1", "Генерировать", {7920, 0, 1575, 855}),
      Command3(*this, "Command3", "C", {240, 4320, 135, 195}),
      Цвет(*this, "Цвет", "Настройка цвета", [this] { Цвет_Click(); }),
      CommonDialog1(*this, "CommonDialog1") {
    setBackColor(ui::kGreen);

    // The grid: every 120 twips; every second vertical line runs on below the axis as a
    // tick, and most horizontal lines every 240 start at the window's left edge.
    for (int x = 960, n = 1; x <= 5520; x += 120, ++n) {
        const double bottom = (x - 1080) % 240 == 0 ? 4440 : 4200;
        m_grid.push_back(std::make_unique<ui::Line>(*this, "GridV" + std::to_string(n), x, 360, x,
                                                    bottom, ui::kBlack));
    }
    for (int y = 480, n = 1; y <= 4080; y += 120, ++n) {
        const bool fromEdge = (y - 480) % 240 == 0 && y <= 3840 && y != 1440;
        m_grid.push_back(std::make_unique<ui::Line>(*this, "GridH" + std::to_string(n),
                                                    fromEdge ? 0 : 840, y, 5520, y, ui::kBlack));
    }

    for (int n = 1; n <= 20; ++n) {
        const double left = n < 10 ? 840 + 240 * (n - 1) : 720 + 240 * (n - 1);
        m_numbers.push_back(std::make_unique<ui::Label>(
            *this, kBottomNumbers[n - 1], std::to_string(n), ui::Rect{left, 4560, 255, 255}));
        m_numbers.back()->setAccessibleName("Ось X: " + std::to_string(n));
        // Narrow enough that 10 to 20 stand apart on their 240-twip pitch; these labels
        // start half a step left of the one-digit ones, so centred in them a "10" keeps
        // clear of the "9".
        m_numbers.back()->setFont({8.25, false, "Liberation Sans Narrow"});
        m_numbers.back()->setCentred(n >= 10);
    }
    for (int n = 1; n <= 16; ++n) {
        m_numbers.push_back(std::make_unique<ui::Label>(*this, kLeftNumbers[n - 1],
                                                        std::to_string(n),
                                                        ui::Rect{120, 4080.0 - 240 * n, 255, 255}));
        m_numbers.back()->setAccessibleName("Ось Y: " + std::to_string(n));
    }
    m_numbers.push_back(
        std::make_unique<ui::Label>(*this, "Label17", "0", ui::Rect{600, 4080, 255, 255}));
    m_numbers.back()->setAccessibleName("Начало осей: 0");
    Label40.setAccessibleName("Подпись оси Y");
    Label39.setAccessibleName("Подпись оси X");
    Label64.setAccessibleName("Подпись суммы X");
    Label65.setAccessibleValueName("Сумма координат X");
    Label66.setAccessibleName("Подпись суммы Y");
    Label67.setAccessibleValueName("Сумма координат Y");
    Label30.setAccessibleValueName("Сайт программы");
    Command3.setAccessibleName("Признак открытого генератора");

    for (ui::Label* axis : {&Label40, &Label39}) axis->setFont({12, true});
    // The "X" stands where the last grid line comes down: centred, it keeps clear of it.
    Label39.setCentred(true);
    Label41.setForeColor(ui::kYellow);
    Label41.setFont({13.5, true});

    for (int i = 0; i < kPoints; ++i) {
        const PointRow& row = kPointRows[i];
        Point& point = m_points[i];
        point.option = std::make_unique<ui::OptionButton>(
            *this, row.option, ui::Rect{row.left, row.top, 135, 135}, row.color);
        point.option->setVisible(false);
        point.caption = std::make_unique<ui::Label>(*this, row.captionLabel, row.caption,
                                                    ui::Rect{5880, row.rowTop, 960, 450});
        point.caption->setForeColor(ui::kWhite);
        point.caption->setFont({9.75, true, "Courier New"});
        // Two lines, clear of the separator under the row.
        point.caption->setLineSpacing(85);
        point.x = std::make_unique<ui::Label>(*this, row.xLabel, "",
                                              ui::Rect{6840, row.rowTop, 1215, 375});
        point.y = std::make_unique<ui::Label>(*this, row.yLabel, "",
                                              ui::Rect{8160, row.rowTop, 1215, 375});
        for (ui::Label* value : {point.x.get(), point.y.get()}) {
            value->setForeColor(ui::kPurple);
            value->setFont({12});
            value->setAccessibleDescription("Координата в единицах окна (твипах)");
        }
        point.colour = row.caption;
        if (point.colour.back() == ':') point.colour.pop_back();
        point.option->setAccessibleName(point.colour + " на графике");
        point.x->setAccessibleValueName(point.colour + ", X");
        point.y->setAccessibleValueName(point.colour + ", Y");
        if (i > 0)
            m_separators.push_back(
                std::make_unique<ui::Line>(*this, "Separator" + std::to_string(i), 5880,
                                           row.rowTop - 60, 9480, row.rowTop - 60, ui::kBlue));
    }

    for (const SegmentEnds& ends : kSegmentEnds) {
        auto line = std::make_unique<ui::Line>(*this, ends.name, 0, 0, 0, 0, ui::kRed);
        line->setPenWidth(2);  // over the black grid
        line->setVisible(false);
        m_segments.push_back({std::move(line), ends.from, ends.to});
    }

    for (ui::Label* sign : {&Label64, &Label66}) sign->setFont({18, true});
    for (ui::Label* sum : {&Label65, &Label67}) sum->setFont({12});
    Label30.setFont({15.75, true});

    for (ui::CommandButton* button : {&Command2, &Command1}) {
        button->setFaceColor(ui::kOrange);
        button->setFont({9.75});
    }
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.setVisible(false);

    // After the buttons, the points in the order of their rows: a keyboard user hears
    // each one's colour and place in turn.
    std::vector<const ui::Control*> order = {&Command2, &Command1};
    for (const Point& point : m_points) order.push_back(point.option.get());
    setTabOrder(order);
    // The window opens with the keyboard where its work begins.
    Command1.setFocus();

    for (int step = 1; step <= kPoints; ++step) {
        m_timers[step - 1] = std::make_unique<ui::Timer>(
            *this, "Timer" + std::to_string(step), 6, false,
            [this, step] { step == kPoints ? Timer7_Timer() : placementTick(step); });
    }
}

// A draw of 0 gives 840, the Y axis, and 0.5 gives 3120; a draw of 1 would give 5400, one grid
// step short of the right edge.
float GraphWindow::randomX() {
    return ui::toSingle(840 + 4560.0 * services().draw());
}

// A draw of 0 gives 360, the top of the plot, and 0.5 gives 2220; a draw of 1 would give 4080, one
// grid step above the X axis.
float GraphWindow::randomY() {
    return ui::toSingle(360 + 3720.0 * services().draw());
}

// The white point is shown where it stands; it moves only on the last tick.
void GraphWindow::Command1_Click() {
    m_points[kWhitePoint].option->setVisible(true);
    // Results of an earlier run are not cleared here: its lines and texts stay until drawGraph
    // replaces them.
    m_timers[0]->setEnabled(true);
}

// Handles steps 1 to 6. Since slots count from 0, m_timers[step] is the next step's timer: step 1
// places the blue point, stops slot 0 and starts slot 1. Step 7 must not come here, as m_timers[7]
// is past the end.
void GraphWindow::placementTick(int step) {
    ui::OptionButton& point = *m_points[kChain[step - 1]].option;
    point.setVisible(true);
    // Left is drawn before top; swapping the two would give other positions for the same sequence
    // of draws.
    point.setLeft(randomX());
    point.setTop(randomY());
    m_timers[step - 1]->setEnabled(false);
    m_timers[step]->setEnabled(true);
}

// Ends the chain, so it starts no further timer. The white point alone is rounded to whole units,
// and it must be moved before drawGraph reads the positions.
void GraphWindow::Timer7_Timer() {
    ui::OptionButton& white = *m_points[kWhitePoint].option;
    white.setLeft(ui::roundToInt(randomX()));
    white.setTop(ui::roundToInt(randomY()));
    m_timers[kPoints - 1]->setEnabled(false);
    drawGraph();
}

// Segment ends and texts use the positions read back from the points.
void GraphWindow::drawGraph() {
    for (Segment& segment : m_segments) segment.line->setVisible(true);
    for (Segment& segment : m_segments) {
        const ui::OptionButton& from = *m_points[segment.from].option;
        const ui::OptionButton& to = *m_points[segment.to].option;
        segment.line->setEnds(from.left(), from.top(), to.left(), to.top());
    }
    float sumX = 0;
    float sumY = 0;
    for (Point& point : m_points) {
        const auto x = static_cast<float>(point.option->left());
        const auto y = static_cast<float>(point.option->top());
        point.x->setCaption(ui::singleToText(x));
        point.y->setCaption(ui::singleToText(y));
        point.option->setAccessibleName(point.colour + ": X " + point.x->caption() + ", Y " +
                                        point.y->caption());
        sumX = ui::toSingle(sumX + x);
        sumY = ui::toSingle(sumY + y);
    }
    Label67.setCaption(ui::singleToText(sumY));
    Label65.setCaption(ui::singleToText(sumX));
    announce("Точки нанесены. Сумма X: " + Label65.caption() + ", сумма Y: " + Label67.caption());
}

// Any answer but Yes leaves everything as it was. The points are hidden, not moved, so the next
// run first shows the white one where it last stood. The sums become blank rather than the "NO"
// they start with.
void GraphWindow::Command2_Click() {
    if (services().message("Вы действительно хотите удалить текущий результат?", "Генератор",
                           ui::Buttons::YesNo, ui::Icon::None) != ui::Answer::Yes)
        return;
    for (Point& point : m_points) {
        point.x->setCaption("");
        point.y->setCaption("");
    }
    for (Segment& segment : m_segments) segment.line->setVisible(false);
    for (Point& point : m_points) point.option->setVisible(false);
    Label65.setCaption("");
    Label67.setCaption("");
    services().message("Результаты удалены", "Генератор", ui::Buttons::Ok, ui::Icon::Information);
}

// Without a confirmation the background keeps its colour; texts, grid and points are not affected
// either way.
void GraphWindow::Цвет_Click() {
    if (utilities::confirmColorChange(CommonDialog1)) setBackColor(CommonDialog1.color());
}

}  // namespace graph
