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
    // The same pixels with alpha, for desktops that want a PNG.
    QImage image() const;

private:
    static constexpr int Size = 32;
    static constexpr int Transparent = -1;
    int m_pixels[Size][Size]; // palette index, or Transparent
};
