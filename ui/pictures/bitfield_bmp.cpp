/*
 * Turns a 16-bit bitmap with colour masks into an RGB32 image. The header fields are checked
 * first, then a Channel is built from each mask, and each pixel is split through the three. Every
 * number is fetched by readLittleEndian, so a file that ends early throws instead of being read
 * past its end.
 */
#include "ui/pictures/bitfield_bmp.h"

#include <bit>
#include <cstdlib>
#include <stdexcept>

namespace {

quint32 readLittleEndian(const QByteArray &data, qsizetype offset, int bytes)
{
    if (offset + bytes > data.size())
        throw std::runtime_error("The bitmap is truncated");
    quint32 value = 0;
    // Goes from the highest byte down: 0x34 0x12 gives 0x1234. The cast keeps a signed char from
    // spreading its sign bit.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(data[offset + i]);
    return value;
}

class Channel
{
public:
    explicit Channel(quint32 mask)
        : m_mask(mask), m_shift(std::countr_zero(mask)), m_bits(std::popcount(mask))
    {
        // The mask must be one unbroken run of 1 to 8 bits: 0xF800 shifted by 11 is 31, or (1 <<
        // 5) - 1. A zero mask fails the first test, before a shift by 32, which would be
        // undefined.
        if (m_bits < 1 || m_bits > 8 || (mask >> m_shift) != (1u << m_bits) - 1)
            throw std::runtime_error("The bitmap has an unsupported colour mask");
    }

    int widen(quint32 pixel) const
    {
        const int level = int((pixel & m_mask) >> m_shift);
        // The 5-bit level 22 gives 22 << 3 = 176, then 22 >> 2 = 5, together 181; level 31 gives
        // 255.
        int value = 0;
        // Repeat the level's bits from the top of the byte down.
        for (int room = 8; room > 0; room -= m_bits)
            value |= room >= m_bits ? level << (room - m_bits) : level >> (m_bits - room);
        return value;
    }

private:
    quint32 m_mask;
    int m_shift;
    int m_bits;
};

} // namespace

QImage decodeBitFieldBmp(const QByteArray &file)
{
    constexpr int fileHeaderSize = 14;
    constexpr quint32 bitFields = 3;
    if (!file.startsWith("BM"))
        throw std::runtime_error("The file is not a bitmap");
    const quint32 pixelOffset = readLittleEndian(file, 10, 4);
    const quint32 infoSize = readLittleEndian(file, fileHeaderSize, 4);
    const auto width = qint32(readLittleEndian(file, 18, 4));
    const auto height = qint32(readLittleEndian(file, 22, 4));
    if (infoSize < 40 || readLittleEndian(file, 28, 2) != 16 || readLittleEndian(file, 30, 4) != bitFields)
        throw std::runtime_error("The bitmap is not a 16-bit bit-field bitmap");
    constexpr qint32 largest = 1 << 14;
    if (width <= 0 || height == 0 || height < -largest || height > largest || width > largest)
        throw std::runtime_error("The bitmap has an unsupported size");

    // The three masks follow the 40-byte header, or are its continuation.
    const Channel red(readLittleEndian(file, 54, 4));
    const Channel green(readLittleEndian(file, 58, 4));
    const Channel blue(readLittleEndian(file, 62, 4));

    const int rows = std::abs(height);
    // Rows are padded to a multiple of 4 bytes: 3 pixels need 6 bytes and occupy 8.
    const qsizetype stride = (qsizetype(width) * 2 + 3) / 4 * 4;
    QImage image(width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        // Positive heights store the rows bottom-up.
        const qsizetype row = pixelOffset + stride * (height > 0 ? rows - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = readLittleEndian(file, row + 2 * qsizetype(x), 2);
            image.setPixel(x, y, qRgb(red.widen(pixel), green.widen(pixel), blue.widen(pixel)));
        }
    }
    return image;
}
