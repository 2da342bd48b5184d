// Value conversions shared by every window: 16-bit integers, single precision,
// number texts and code page 1251 letters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

using Int16 = std::int16_t;

// Nearest integer, ties to even; overflow error outside -32768..32767.
Int16 roundToInt(double value);
// Toward minus infinity; overflow error outside -32768..32767.
Int16 floorToInt(double value);
// 16-bit addition with the overflow error.
Int16 add(Int16 a, int b);
float toSingle(double value);

// Decimal text without a leading blank.
std::string intToText(int value);
// Up to 7 significant digits, "." as decimal point, no decimal part for whole values.
std::string singleToText(float value);

// The longest numeric prefix after leading blanks; 0 when there is none.
double numericPrefix(std::string_view text);
// The whole text as a number, rounded to an integer; type mismatch when it is not numeric.
Int16 textToInt(std::string_view text);

// One character of code page 1251 as UTF-8 (0..127 and the letters 192..255).
std::string letterFromCode(int code);

}  // namespace ui
