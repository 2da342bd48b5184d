// Value conversions shared by every window.
#include "values.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime_error.h"

namespace ui {
namespace {

// Converts between doubles, 16-bit integers and text. Rounding, flooring and adding are done in
// double and then pass one range check before narrowing, so overflow throws instead of wrapping.
// Number texts are first measured by numberLength and then read by parseNumber; numericPrefix
// ignores what follows the number, while textToInt rejects it.
Int16 checked(double whole) {
    // Negated so that NaN, which fails both comparisons, throws as well.
    if (!(whole >= std::numeric_limits<Int16>::min() && whole <= std::numeric_limits<Int16>::max()))
        throw RuntimeError::overflow();
    return static_cast<Int16>(whole);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the number at the start of text (sign, digits, fraction, exponent); 0 when none.
std::size_t numberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    // Digits on either side of the point count, so "5." and ".5" are numbers, while "-" and "."
    // are not.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t expStart = j;
        while (j < text.size() && isDigit(text[j])) ++j;
        // The exponent belongs to the number only if it has a digit: "12e+" has length 2, "12e+3"
        // length 5.
        if (j > expStart) i = j;
    }
    return i;
}

double parseNumber(std::string_view number) {
    std::string s(number);
    for (char& c : s)
        if (c == 'd' || c == 'D') c = 'e';
    // from_chars accepts a leading minus but no plus, and no D exponent, hence both rewrites.
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    // Stays 0 for an empty slice, which gives numericPrefix its result when there is no number.
    double value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// Encodes up to three bytes, enough for values through 0xFFFF. For 0x0416 the two-byte branch
// gives 0xD0 0x96.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code page 1251, codes 128..191.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

}  // namespace

Int16 roundToInt(double value) {
    // Ties go to even in the default rounding mode: 2.5 gives 2. The check follows rounding, so
    // 32767.4 passes and 32767.5 overflows.
    return checked(std::nearbyint(value));
}

Int16 floorToInt(double value) {
    return checked(std::floor(value));
}

Int16 add(Int16 a, int b) {
    // A double holds the sum of an Int16 and an int exactly, so nothing overflows before the
    // check.
    return checked(static_cast<double>(a) + b);
}

float toSingle(double value) {
    return static_cast<float>(value);
}

std::string intToText(int value) {
    return std::to_string(value);
}

std::string singleToText(float value) {
    std::array<char, 32> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::general, 7);
    std::string text(buffer.data(), result.ptr);
    // Seven digits put 1234567 out in full, but 10000000 becomes "1e+07", then "1E+07".
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

double numericPrefix(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    text.remove_prefix(start);
    return parseNumber(text.substr(0, numberLength(text)));
}

Int16 textToInt(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    const std::size_t length = numberLength(text);
    // With blanks trimmed at both ends, any leftover character makes the lengths differ: "12 a"
    // measures 2 of 4 and throws.
    if (length == 0 || length != text.size()) throw RuntimeError::typeMismatch();
    return roundToInt(parseNumber(text));
}

std::string letterFromCode(int code) {
    // Must come first, since the code is used below as a table index and an offset. Code 198 gives
    // 0x0410 + 6 = 0x0416.
    if (code < 0 || code > 255) throw RuntimeError::invalidProcedureCall();
    std::string out;
    if (code < 128)
        appendUtf8(out, static_cast<char32_t>(code));
    else if (code < 192)
        appendUtf8(out, kUpperHalf[code - 128]);
    else
        appendUtf8(out, 0x0410 + (code - 192));
    return out;
}

}  // namespace ui
