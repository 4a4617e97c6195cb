#include "closebox.h"

#include "byte_writer.h"
#include "ui/looks/colours.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

constexpr int Size = 10;

// Top row first; each key stands for one colour in 5-bit levels.
constexpr std::array<std::string_view, Size> Rows = {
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

struct Level
{
    char key;
    int red, green, blue;
};

// The 5-bit level that a reader widens to the 8-bit `level` (8v + v div 4).
int fiveBitLevel(int level)
{
    const int v = level / 8;
    if (8 * v + v / 4 != level)
        throw std::invalid_argument("no 5-bit level widens to the window colour");
    return v;
}

const std::array<Level, 10> Levels = {{
    {'F', 14, 14, 14}, // frame
    // fill: the window colour
    {'.', fiveBitLevel(Colours::Window.red()), fiveBitLevel(Colours::Window.green()),
     fiveBitLevel(Colours::Window.blue())},
    {'X', 15, 15, 15}, // cross
    {'x', 16, 16, 15}, // cross, a little lighter
    {'c', 25, 25, 24}, // anti-aliasing of the cross ...
    {'d', 26, 26, 25},
    {'e', 26, 26, 26},
    {'g', 27, 27, 26},
    {'h', 27, 27, 27},
    {'k', 28, 28, 27},
}};

std::uint16_t pixel(char key)
{
    for (const Level &l : Levels) {
        if (l.key == key)
            return static_cast<std::uint16_t>(l.red << 10 | l.green << 5 | l.blue);
    }
    throw std::invalid_argument("unknown key in the close box");
}

} // namespace

QByteArray closeBoxBmp(int scale)
{
    const int side = Size * scale;
    const int RowBytes = (side * 2 + 3) / 4 * 4;
    constexpr int FileHeader = 14, InfoHeader = 40, Masks = 12;
    constexpr int DataOffset = FileHeader + InfoHeader + Masks;
    const int DataSize = RowBytes * side;

    ByteWriter w;
    w.u8('B');
    w.u8('M');
    w.u32(DataOffset + DataSize);
    w.u32(0); // reserved
    w.u32(DataOffset);

    w.u32(InfoHeader);
    w.i32(side);
    w.i32(side); // positive height: rows bottom-up
    w.u16(1);    // planes
    w.u16(16);   // bits per pixel
    w.u32(3);    // BI_BITFIELDS
    w.u32(DataSize);
    w.i32(0); // no preferred resolution
    w.i32(0);
    w.u32(0); // no palette
    w.u32(0);

    w.u32(0x7C00);
    w.u32(0x03E0);
    w.u32(0x001F);

    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x)
            w.u16(pixel(Rows[y / scale][x / scale]));
        for (int pad = side * 2; pad < RowBytes; ++pad)
            w.u8(0);
    }
    return w.bytes();
}
