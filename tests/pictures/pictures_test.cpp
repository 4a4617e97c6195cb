/*
 * Checks the bitmap, JPEG and icon resources byte by byte, without an image library, so that the
 * stored format itself is tested and not just the decoded picture. Each test loads whole files
 * into memory and picks out header fields and pixels by offset, little-endian in bitmaps and
 * icons, big-endian in JPEG files. The size is asserted before any plain indexing, because later
 * offsets rely on it. The small close box is compared with closeBoxPixel, and the large one with
 * the small file.
 */
#include "tests/support/close_box.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

// Stands outside the unnamed namespace because googletest finds PrintTo by argument-dependent
// lookup, in the namespace of the printed type.
void PrintTo(const CloseBoxColour &c, std::ostream *os)
{
    *os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, which the size assertions in the tests then
// report.
Bytes readResource(const std::string &name)
{
    std::ifstream in(std::string(RESOURCES_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// at() throws on a file that is too short, so a bad offset fails the test instead of reading past
// the end.
unsigned le16(const Bytes &b, std::size_t at)
{
    return b.at(at) | b.at(at + 1) << 8;
}
// Joins two 16-bit halves, the low one first: the bytes 0A 01 00 00 give 0x010A, which is 266.
unsigned le32(const Bytes &b, std::size_t at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}
// High byte first, as JPEG stores its markers and lengths: FF D8 gives 0xFFD8.
unsigned be16(const Bytes &b, std::size_t at)
{
    return b.at(at) << 8 | b.at(at + 1);
}

// A 5-bit level v widens to 8v + v div 4, as the window shows the close box.
int widen(unsigned level)
{
    // The quotient fills the low three bits with the top three of the level, so the full range is
    // reached: 0 gives 0, 16 gives 128 + 4 = 132, and 31 gives 248 + 7 = 255.
    return static_cast<int>(8 * level + level / 4);
}

TEST(CloseBox, IsA16BitBitFieldBitmapStoredBottomUp)
{
    const Bytes bmp = readResource("closebox.bmp");
    // File header, info header, three colour masks, then ten rows of ten 2-byte pixels, 266 bytes
    // in all. A row of 20 bytes is already a multiple of four and needs no padding.
    ASSERT_EQ(bmp.size(), 14u + 40 + 12 + 10 * 20);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(le32(bmp, 2), bmp.size());
    EXPECT_EQ(le32(bmp, 10), 66u); // pixels follow the masks
    EXPECT_EQ(le32(bmp, 14), 40u); // BITMAPINFOHEADER
    EXPECT_EQ(le32(bmp, 18), 10u);
    EXPECT_EQ(le32(bmp, 22), 10u); // positive: bottom-up
    EXPECT_EQ(le16(bmp, 28), 16u);
    EXPECT_EQ(le32(bmp, 30), 3u); // BI_BITFIELDS
    // Red, green and blue take five bits each from the top down, which leaves bit 15 unused.
    EXPECT_EQ(le32(bmp, 54), 0x7C00u);
    EXPECT_EQ(le32(bmp, 58), 0x03E0u);
    EXPECT_EQ(le32(bmp, 62), 0x001Fu);
}

TEST(CloseBox, EveryPixelHasItsColour)
{
    const Bytes bmp = readResource("closebox.bmp");
    ASSERT_EQ(bmp.size(), 266u);
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 10; ++col) {
            // Rows count from the top here but are stored from the bottom, so row 0 starts at 66 +
            // 9 * 20 = 246.
            const unsigned v = le16(bmp, 66 + (9 - row) * 20 + 2 * col);
            EXPECT_EQ(v & 0x8000, 0u) << "unused top bit at row " << row << ", column " << col;
            const CloseBoxColour got{widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31)};
            EXPECT_EQ(got, closeBoxPixel(col, row)) << "row " << row << ", column " << col;
        }
    }
}

// The close box for screens of two device pixels to a pixel: the same
// table, each pixel a 2 x 2 square, so no colour is added or lost.
TEST(CloseBox, TwiceAsLargeIsEveryPixelDoubled)
{
    const Bytes small = readResource("closebox.bmp");
    const Bytes large = readResource("closebox@2x.bmp");
    ASSERT_EQ(large.size(), 14u + 40 + 12 + 20 * 40);
    EXPECT_EQ(le32(large, 18), 20u);
    EXPECT_EQ(le32(large, 22), 20u); // positive: bottom-up
    EXPECT_EQ(le16(large, 28), 16u);
    EXPECT_EQ(le32(large, 30), 3u);
    // The masks must match first: equal 16-bit values mean equal colours only under equal masks.
    for (std::size_t at = 54; at < 66; ++at)
        EXPECT_EQ(large.at(at), small.at(at)) << "colour mask byte " << at;
    ASSERT_EQ(le32(large, 10), 66u);
    ASSERT_EQ(small.size(), 266u);
    // Halving row and column finds the source pixel. Row 5, column 7 reads offset 66 + 14 * 40 +
    // 14 = 640 in the large file and, as row 2, column 3, offset 66 + 7 * 20 + 6 = 212 in the
    // small one.
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 20; ++col)
            EXPECT_EQ(le16(large, 66 + (19 - row) * 40 + 2 * col),
                      le16(small, 66 + (9 - row / 2) * 20 + 2 * (col / 2)))
                << "row " << row << ", column " << col;
}

struct JpegCase
{
    const char *file;
    unsigned width, height;
};

void PrintTo(const JpegCase &pic, std::ostream *os)
{
    *os << pic.file;
}

class JpegPicture : public testing::TestWithParam<JpegCase>
{
};

// Walks the markers up to the frame header: JFIF first, a baseline frame,
// three components, none of them subsampled.
TEST_P(JpegPicture, IsBaselineJfifWithFullColourSampling)
{
    const JpegCase &pic = GetParam();
    const Bytes jpg = readResource(pic.file);
    // Guards the iterator arithmetic on the identifier below, which would be undefined on a
    // shorter file.
    ASSERT_GT(jpg.size(), 20u) << pic.file;
    ASSERT_EQ(be16(jpg, 0), 0xFFD8u) << "no start of image";
    ASSERT_EQ(be16(jpg, 2), 0xFFE0u) << "APP0 is not the first segment";
    // The explicit length 5 keeps the closing zero byte, which belongs to the identifier; without
    // it the string would end after four characters.
    EXPECT_EQ(std::string(jpg.begin() + 6, jpg.begin() + 11), std::string("JFIF\0", 5));

    // Starts at the APP0 marker, just after the two bytes of the start of image.
    std::size_t at = 2;
    while (jpg.at(at) == 0xFF && jpg.at(at + 1) != 0xC0) {
        const unsigned marker = jpg.at(at + 1);
        // 0xC4, 0xC8 and 0xCC lie within the range of frame markers but do not start a frame, so
        // the walk may step over them.
        ASSERT_FALSE(marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            << "frame type 0x" << std::hex << marker << " is not baseline";
        // Compressed data follows a scan header, and stepping by segment length would no longer
        // land on markers.
        ASSERT_NE(marker, 0xDAu) << "scan before any frame header";
        // The stored length counts its own two bytes but not the marker, hence the extra 2: an
        // APP0 segment of length 16 at offset 2 leads to offset 20.
        at += 2 + be16(jpg, at + 2);
    }
    ASSERT_EQ(jpg.at(at), 0xFF) << "lost in the marker stream";
    EXPECT_EQ(static_cast<int>(jpg.at(at + 4)), 8) << "sample precision";
    // A frame header stores the height before the width, after marker, length and precision.
    EXPECT_EQ(be16(jpg, at + 5), pic.height);
    EXPECT_EQ(be16(jpg, at + 7), pic.width);
    ASSERT_EQ(static_cast<int>(jpg.at(at + 9)), 3) << "components";
    // Each component takes three bytes: identifier, sampling factors, quantization table. 0x11
    // means a factor of 1 both across and down.
    for (int comp = 0; comp < 3; ++comp)
        EXPECT_EQ(static_cast<int>(jpg.at(at + 10 + 3 * comp + 1)), 0x11) << "sampling of component " << comp;
    EXPECT_EQ(be16(jpg, jpg.size() - 2), 0xFFD9u) << "no end of image";
}

INSTANTIATE_TEST_SUITE_P(Window, JpegPicture,
                         testing::Values(JpegCase{"title.jpg", 177, 26}, JpegCase{"Kom.jpg", 94, 27},
                                         JpegCase{"KomCer.jpg", 94, 26}, JpegCase{"KomNop.jpg", 25, 27},
                                         JpegCase{"KomCerNop.jpg", 25, 26}, JpegCase{"title@2x.jpg", 354, 52},
                                         JpegCase{"Kom@2x.jpg", 188, 54}, JpegCase{"KomCer@2x.jpg", 188, 52},
                                         JpegCase{"KomNop@2x.jpg", 50, 54},
                                         JpegCase{"KomCerNop@2x.jpg", 50, 52}),
                         [](const auto &info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             // Test names take letters, digits and underscores.
                             for (char &c : name)
                                 if (c == '@')
                                     c = '_';
                             return name;
                         });

TEST(Icon, IsOne32x32ImageIn16StandardColoursWithAMask)
{
    const Bytes ico = readResource("MAINICON.ico");
    // Info header, 16 palette entries of 4 bytes, 32 rows of 16 bytes at 4 bits a pixel, and 32
    // mask rows of 4 bytes: 744 bytes.
    constexpr unsigned Image = 40 + 16 * 4 + 32 * 16 + 32 * 4;
    ASSERT_EQ(ico.size(), 6u + 16 + Image);
    EXPECT_EQ(le16(ico, 2), 1u); // icon, not cursor
    EXPECT_EQ(le16(ico, 4), 1u); // one image
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(le32(ico, 14), Image);
    // The offsets below all count from 22, so a different image position has to stop the test
    // here.
    ASSERT_EQ(le32(ico, 18), 22u);
    EXPECT_EQ(le32(ico, 22 + 4), 32u);
    EXPECT_EQ(le32(ico, 22 + 8), 64u); // colour image and mask
    EXPECT_EQ(le16(ico, 22 + 14), 4u);
    EXPECT_EQ(le32(ico, 22 + 16), 0u); // uncompressed

    const std::array<unsigned, 16> standard = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (std::size_t i = 0; i < standard.size(); ++i)
        EXPECT_EQ(le32(ico, 22 + 40 + 4 * i), standard[i]) << "palette entry " << i; // stored as BGR0

    // Towers in blue with cyan edges; transparent where the mask is set.
    const std::size_t pixels = 22 + 40 + 64, mask = pixels + 32 * 16;
    std::array<int, 16> seen{};
    int transparent = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Two pixels share a byte, the left one in the high half: x = 4 and x = 5 both read
            // byte 2, shifted by 4 and by 0. Rows are taken in stored order, which makes no
            // difference to the counts.
            const unsigned index = ico[pixels + y * 16 + x / 2] >> (x % 2 ? 0 : 4) & 0xF;
            if (ico[mask + y * 4 + x / 8] & (0x80 >> x % 8)) {
                ++transparent;
                // The colour image is combined by XOR with what the mask lets through, so any
                // index but black would alter the background there.
                EXPECT_EQ(index, 0u) << "a transparent pixel must be black in the colour image";
            } else {
                ++seen[index];
            }
        }
    }
    EXPECT_GT(transparent, 0);
    // Entry 12 of the palette above is 0x0000FF and entry 4 is 0x000080; only pixels outside the
    // mask were counted.
    EXPECT_GT(seen[12], seen[4]) << "pure blue fronts outweigh the dark-blue sides";
    for (const int used : {4, 11, 14, 3, 6})
        EXPECT_GT(seen[used], 0) << "colour " << used << " unused";
}

} // namespace
