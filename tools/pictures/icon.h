#pragma once

#include <QByteArray>
#include <QImage>

// The program's icon, four tower blocks, 32 x 32 in the 16 standard Windows colours.
class Icon
{
public:
    Icon();

    // One-image .ico: 4 bits per pixel with the standard palette and a 1-bit mask.
    QByteArray ico() const;
    // The same pixels with alpha, for desktops that want a PNG, each drawn as a
    // square of scale × scale pixels: the pixel-art look at 64, 128 and 256.
    QImage image(int scale = 1) const;
    // 48 × 48: the pixels drawn three times as large, then each 2 × 2 square
    // averaged into one, so that every pixel of the drawing has the same size
    // and only the edges between them blend.
    QImage image48() const;
    // Scalable: one square a pixel, runs of a colour in a row merged, edges
    // kept sharp.
    QByteArray svg() const;

private:
    static constexpr int Size = 32;
    QRgb colour(int x, int y) const; // with alpha, 0 where transparent
    static constexpr int Transparent = -1;
    int m_pixels[Size][Size]; // palette index, or Transparent
};
