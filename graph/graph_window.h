// The graph window: a plot with seven coloured points placed one per timer tick, six red
// segments joining them, their coordinates and sums, and the window's colour menu.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/color_dialog.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/line.h"
#include "ui/menu_item.h"
#include "ui/option_button.h"
#include "ui/timer.h"

namespace graph {

inline constexpr int kPoints = 7;

class GraphWindow : public ui::Form {
public:
    explicit GraphWindow(ui::Services& services);

    // The caption of the hidden Command3: "C" when created, "ок" once the splash has ticked.
    std::string openMarker() const { return Command3.caption(); }
    void markOpen() { Command3.setCaption("ок"); }

private:
    struct Point {
        std::string colour;  // "Белая точка"
        std::unique_ptr<ui::OptionButton> option;
        std::unique_ptr<ui::Label> caption;
        std::unique_ptr<ui::Label> x;
        std::unique_ptr<ui::Label> y;
    };
    struct Segment {
        std::unique_ptr<ui::Line> line;
        int from;
        int to;
    };

    void Command1_Click();
    void Command2_Click();
    void placementTick(int step);
    void Timer7_Timer();
    void drawGraph();
    void Цвет_Click();
    float randomX();
    float randomY();

    std::vector<std::unique_ptr<ui::Line>> m_grid;
    std::vector<std::unique_ptr<ui::Label>> m_numbers;
    std::vector<std::unique_ptr<ui::Line>> m_separators;
    ui::Line Line1;
    ui::Line Line2;
    ui::Label Label40;
    ui::Label Label39;
    ui::Label Label41;
    // In the row order of the coordinates panel: white, black, red, cyan, pink, green, blue.
    std::array<Point, kPoints> m_points;
    std::vector<Segment> m_segments;
    ui::Label Label63;
    ui::Label Label64;
    ui::Label Label65;
    ui::Label Label66;
    ui::Label Label67;
    ui::Label Label30;
    ui::CommandButton Command2;
    ui::CommandButton Command1;
    ui::CommandButton Command3;
    std::array<std::unique_ptr<ui::Timer>, kPoints> m_timers;
    ui::MenuItem Цвет;
    ui::ColorDialog CommonDialog1;
};

}  // namespace graph
