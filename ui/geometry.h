// Positions in twips and fonts as the windows give them.
#pragma once

#include <string>

namespace ui {

inline constexpr double kTwipsPerPixel = 15.0;

struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct Font {
    double points = 8.25;
    bool bold = false;
    std::string face = "MS Sans Serif";
    // Width of the letters in per cent, below 100 for a narrower face than the one at hand.
    int stretch = 100;
};

}  // namespace ui
