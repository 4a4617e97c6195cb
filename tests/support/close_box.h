#pragma once

// The close box as the window shows it, for the check of the committed
// bitmap and the check of the screen. Each key stands for one colour, given
// in the 8-bit levels that the bitmap's 5-bit levels widen to (8v + v div 4).

#include <array>
#include <stdexcept>
#include <string_view>

struct CloseBoxColour
{
    int red, green, blue;
    bool operator==(const CloseBoxColour &) const = default;
};

inline constexpr int CloseBoxSize = 10;

// Top row first.
inline constexpr std::array<std::string_view, CloseBoxSize> CloseBoxRows = {
    "FFFFFFFFFF", //
    "F........F", //
    "F.Xg..eX.F", //
    "F.dXegXd.F", //
    "F..dXXd..F", //
    "F..hXXd..F", //
    "F.kxceXd.F", //
    "F.xc..eX.F", //
    "F........F", //
    "FFFFFFFFFF", //
};

// The colour of the pixel in column `x` of row `y`.
constexpr CloseBoxColour closeBoxPixel(int x, int y)
{
    switch (CloseBoxRows.at(y).at(x)) {
    case 'F':
        return {115, 115, 115}; // frame
    case '.':
        return {247, 247, 239}; // fill: the window's colour
    case 'X':
        return {123, 123, 123}; // cross
    case 'x':
        return {132, 132, 123}; // cross, a little lighter
    case 'c':
        return {206, 206, 198}; // anti-aliasing of the cross ...
    case 'd':
        return {214, 214, 206};
    case 'e':
        return {214, 214, 214};
    case 'g':
        return {222, 222, 214};
    case 'h':
        return {222, 222, 222};
    case 'k':
        return {231, 231, 222};
    }
    throw std::logic_error("unknown key in the close box");
}
