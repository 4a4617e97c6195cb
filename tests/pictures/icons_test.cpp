// The icon for desktops at each size, checked against the program's own
// 32 x 32 icon (MAINICON.ico): the pixel-art sizes square for square, the
// 48 x 48 blend block for block, the scalable drawing pixel for pixel.
#include <QFile>
#include <QImage>
#include <QXmlStreamReader>
#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int Size = 32;
using Grid = std::array<std::array<QRgb, Size>, Size>; // 0 where transparent

std::string resource(const std::string &name)
{
    return std::string(RESOURCES_DIR) + "/" + name;
}

// The colours of MAINICON.ico: 4 bits a pixel through its palette, rows
// bottom-up, then the transparency mask.
Grid iconPixels()
{
    std::ifstream in(resource("MAINICON.ico"), std::ios::binary);
    const std::vector<unsigned char> ico{std::istreambuf_iterator<char>(in), {}};
    constexpr std::size_t palette = 22 + 40, pixels = palette + 16 * 4, mask = pixels + Size * Size / 2;
    if (ico.size() < mask + Size * 4)
        throw std::runtime_error("MAINICON.ico is too short");
    Grid grid{};
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const std::size_t row = static_cast<std::size_t>(Size - 1 - y);
            if (ico[mask + row * 4 + static_cast<std::size_t>(x / 8)] & (0x80 >> x % 8))
                continue;
            const unsigned index =
                ico[pixels + row * 16 + static_cast<std::size_t>(x / 2)] >> (x % 2 ? 0 : 4) & 0xF;
            const std::size_t entry = palette + 4 * index;
            grid[y][x] = qRgba(ico[entry + 2], ico[entry + 1], ico[entry], 255);
        }
    }
    return grid;
}

QImage png(int size)
{
    const QString path =
        QString::fromStdString(resource("icons/prevodnik-teplot-" + std::to_string(size) + ".png"));
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

class PixelArtIcon : public testing::TestWithParam<int>
{
};

TEST_P(PixelArtIcon, DrawsEachPixelOfTheIconAsASquare)
{
    const int scale = GetParam();
    const Grid icon = iconPixels();
    const QImage image = png(Size * scale);
    ASSERT_EQ(image.size(), QSize(Size * scale, Size * scale));
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != icon[y / scale][x / scale] && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << image.pixel(x, y) << " for "
                              << icon[y / scale][x / scale];
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Icons, PixelArtIcon, testing::Values(1, 2, 4, 8),
                         [](const auto &info) { return std::to_string(Size * info.param) + "px"; });

// At 48 pixels each pixel of the icon is one and a half wide: where four
// pixels of one colour meet in a 2 x 2 square, their 3 x 3 pixels keep that
// colour exactly; elsewhere a pixel covers 0 to 4 quarters, and all of them
// together cover the icon's area 2.25 times.
TEST(Icon48, KeepsTheColoursAndAreaOfTheIcon)
{
    const Grid icon = iconPixels();
    const QImage image = png(48);
    ASSERT_EQ(image.size(), QSize(48, 48));

    for (int j = 0; j < Size / 2; ++j) {
        for (int i = 0; i < Size / 2; ++i) {
            const QRgb c = icon[2 * j][2 * i];
            if (icon[2 * j][2 * i + 1] != c || icon[2 * j + 1][2 * i] != c || icon[2 * j + 1][2 * i + 1] != c)
                continue;
            for (int y = 3 * j; y < 3 * j + 3; ++y)
                for (int x = 3 * i; x < 3 * i + 3; ++x)
                    EXPECT_EQ(image.pixel(x, y), c) << "pixel " << x << "," << y;
        }
    }

    int iconArea = 0;
    for (const auto &row : icon)
        for (const QRgb c : row)
            iconArea += qAlpha(c) == 255;
    int quarters = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            const int covered = (alpha * 4 + 127) / 255;
            EXPECT_EQ(alpha, (255 * covered + 2) / 4)
                << "pixel " << x << "," << y << " covers no whole quarter";
            quarters += covered;
        }
    }
    EXPECT_EQ(quarters, 9 * iconArea); // 2.25 times the area, in quarters
}

// The scalable icon: 32 x 32 units of squares, sharp edges, each square the
// colour of the icon's pixel beneath it, and nothing where it is transparent.
TEST(IconScalable, PaintsTheIconsPixels)
{
    QFile file(QString::fromStdString(resource("icons/prevodnik-teplot.svg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    Grid painted{};
    std::array<std::array<int, Size>, Size> layers{};
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = svg.attributes();
        if (svg.name() == QLatin1String("svg")) {
            EXPECT_EQ(a.value("viewBox"), QLatin1String("0 0 32 32"));
            EXPECT_EQ(a.value("shape-rendering"), QLatin1String("crispEdges"));
        } else {
            ASSERT_EQ(svg.name(), QLatin1String("rect"));
            const int x0 = a.value("x").toInt(), y0 = a.value("y").toInt();
            const int w = a.value("width").toInt(), h = a.value("height").toInt();
            const QRgb c = 0xFF000000u | a.value("fill").mid(1).toUInt(nullptr, 16);
            ASSERT_TRUE(x0 >= 0 && y0 >= 0 && w > 0 && h > 0 && x0 + w <= Size && y0 + h <= Size);
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x) {
                    painted[y][x] = c;
                    ++layers[y][x];
                }
        }
    }
    ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    const Grid icon = iconPixels();
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            EXPECT_EQ(painted[y][x], icon[y][x]) << "pixel " << x << "," << y;
            EXPECT_LE(layers[y][x], 1) << "pixel " << x << "," << y << " painted twice";
        }
}

} // namespace
