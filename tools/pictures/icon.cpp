#include "icon.h"

#include "byte_writer.h"

#include <array>

namespace {

// The standard 16-colour palette, in its usual index order.
enum Colour {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Cyan,
    White
};

constexpr std::array<QRgb, 16> Palette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

struct Tower
{
    int left;    // the lit left edge
    int top;     // the lit top edge
    int columns; // of windows across the front
    int bottom;
    bool door;
    int lightsSeed; // varies which windows are grey
};

// Back to front: each tower is drawn over those before it.
constexpr std::array<Tower, 4> Towers = {{
    {8, 1, 2, 28, false, 1},  // tall, behind the left one
    {19, 5, 2, 28, false, 2}, // at the back on the right
    {1, 10, 2, 30, true, 0},  // on the left
    {12, 13, 3, 31, true, 3}, // in front, centre right
}};

constexpr int SideWidth = 2;
constexpr int WindowPitch = 3; // two pixels of window, one of wall

} // namespace

Icon::Icon()
{
    for (auto &row : m_pixels)
        for (int &p : row)
            p = Transparent;

    const auto fill = [this](int x0, int y0, int x1, int y1, int colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                m_pixels[y][x] = colour;
    };

    for (const Tower &t : Towers) {
        const int right = t.left + 1 + WindowPitch * t.columns; // last column of the front
        fill(t.left, t.top, right, t.bottom, Blue);
        // The shaded side recedes: it starts one row lower than the front.
        fill(right + 1, t.top + 1, right + SideWidth, t.bottom, Navy);
        fill(t.left, t.top, right, t.top, Cyan);
        fill(t.left, t.top, t.left, t.bottom, Cyan);

        const int firstFloor = t.top + 2;
        const int lastFloor = t.bottom - (t.door ? 5 : 2);
        for (int y = firstFloor, floor = 0; y + 1 <= lastFloor; y += WindowPitch, ++floor) {
            for (int c = 0; c < t.columns; ++c) {
                const int x = t.left + 2 + WindowPitch * c;
                const bool grey = (floor * 2 + c + t.lightsSeed) % 3 == 0;
                fill(x, y, x + 1, y, grey ? Silver : Yellow);
                fill(x, y + 1, x + 1, y + 1, grey ? Teal : Olive);
            }
            fill(right + 1, y, right + 1, y, Teal); // a window seen from the side
        }
        if (t.door) {
            const int x = t.left + 1 + (WindowPitch * t.columns - 3) / 2 + 1;
            const bool grey = t.lightsSeed % 2 == 0;
            fill(x, t.bottom - 3, x, t.bottom, grey ? Teal : Olive);
            fill(x + 1, t.bottom - 3, x + 2, t.bottom, grey ? Silver : Yellow);
        }
    }
}

QByteArray Icon::ico() const
{
    constexpr int XorRowBytes = Size / 2; // 4 bits per pixel, already a multiple of 4
    constexpr int AndRowBytes = (Size / 8 + 3) / 4 * 4;
    constexpr int ImageSize = 40 + 16 * 4 + XorRowBytes * Size + AndRowBytes * Size;
    constexpr int DirSize = 6 + 16;

    ByteWriter w;
    w.u16(0); // reserved
    w.u16(1); // icon
    w.u16(1); // one image

    w.u8(Size);
    w.u8(Size);
    w.u8(16); // colours
    w.u8(0);
    w.u16(1); // planes
    w.u16(4); // bits per pixel
    w.u32(ImageSize);
    w.u32(DirSize);

    w.u32(40);
    w.i32(Size);
    w.i32(Size * 2); // colour image and mask, stacked
    w.u16(1);
    w.u16(4);
    w.u32(0); // uncompressed
    w.u32(XorRowBytes * Size + AndRowBytes * Size);
    w.i32(0);
    w.i32(0);
    w.u32(0);
    w.u32(0);

    for (const QRgb c : Palette) {
        w.u8(qBlue(c));
        w.u8(qGreen(c));
        w.u8(qRed(c));
        w.u8(0);
    }

    // Transparent pixels are black in the colour image and set in the mask.
    const auto index = [this](int x, int y) {
        return m_pixels[y][x] == Transparent ? Black : m_pixels[y][x];
    };
    for (int y = Size - 1; y >= 0; --y)
        for (int x = 0; x < Size; x += 2)
            w.u8(static_cast<std::uint8_t>(index(x, y) << 4 | index(x + 1, y)));
    for (int y = Size - 1; y >= 0; --y) {
        for (int x = 0; x < Size; x += 8) {
            std::uint8_t bits = 0;
            for (int b = 0; b < 8; ++b)
                if (m_pixels[y][x + b] == Transparent)
                    bits |= 0x80 >> b;
            w.u8(bits);
        }
        for (int pad = Size / 8; pad < AndRowBytes; ++pad)
            w.u8(0);
    }
    return w.bytes();
}

QRgb Icon::colour(int x, int y) const
{
    return m_pixels[y][x] == Transparent ? 0u : (0xFF000000u | Palette[m_pixels[y][x]]);
}

QImage Icon::image(int scale) const
{
    QImage image(Size * scale, Size * scale, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colour(x / scale, y / scale));
    return image;
}

QImage Icon::image48() const
{
    constexpr int Out = Size * 3 / 2;
    QImage image(Out, Out, QImage::Format_ARGB32);
    for (int y = 0; y < Out; ++y) {
        for (int x = 0; x < Out; ++x) {
            // The square 2x..2x+1, 2y..2y+1 of the drawing at three times its size.
            int opaque = 0;
            int red = 0;
            int green = 0;
            int blue = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb c = colour((2 * x + dx) / 3, (2 * y + dy) / 3);
                    if (qAlpha(c) == 0)
                        continue;
                    ++opaque;
                    red += qRed(c);
                    green += qGreen(c);
                    blue += qBlue(c);
                }
            }
            // The colour of the opaque part, covering its share of the pixel.
            const auto mean = [opaque](int sum) {
                return opaque == 0 ? 0 : (2 * sum + opaque) / (2 * opaque);
            };
            image.setPixel(x, y, qRgba(mean(red), mean(green), mean(blue), (255 * opaque + 2) / 4));
        }
    }
    return image;
}

QByteArray Icon::svg() const
{
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                     "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size;) {
            int end = x + 1;
            while (end < Size && m_pixels[y][end] == m_pixels[y][x])
                ++end;
            if (m_pixels[y][x] != Transparent) {
                const QRgb c = Palette[m_pixels[y][x]];
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"#%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                           .toUtf8();
            }
            x = end;
        }
    }
    svg += "</svg>\n";
    return svg;
}
