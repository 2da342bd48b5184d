// The colour type the windows write, and the colours they name. Stored 0x00BBGGRR, red in
// the low byte: always built with rgb(), so that a colour reads as red, green, blue.
#pragma once

#include <cstdint>

namespace ui {

using Color = std::uint32_t;
constexpr Color rgb(int red, int green, int blue) {
    return static_cast<Color>(red) | static_cast<Color>(green) << 8 |
           static_cast<Color>(blue) << 16;
}

constexpr Color kBlack = rgb(0, 0, 0);
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kRed = rgb(255, 0, 0);
constexpr Color kGreen = rgb(0, 255, 0);
constexpr Color kDarkGreen = rgb(0, 192, 0);
constexpr Color kBlue = rgb(0, 0, 255);
constexpr Color kYellow = rgb(255, 255, 0);
constexpr Color kCyan = rgb(0, 255, 255);
constexpr Color kMagenta = rgb(255, 0, 255);
constexpr Color kOrange = rgb(255, 128, 0);
constexpr Color kPeach = rgb(255, 224, 192);
constexpr Color kPink = rgb(255, 128, 255);
constexpr Color kPurple = rgb(192, 0, 192);
constexpr Color kOlive = rgb(192, 192, 0);

}  // namespace ui
