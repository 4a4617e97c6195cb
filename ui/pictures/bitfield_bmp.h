#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a BMP file of 16 bits per pixel with bit-field masks. Each channel
// widens to 8 bits by repeating its bits, so a 5-bit level v becomes
// 8v + v div 4 (30 gives 247, 31 gives 255); Qt's own reader only shifts,
// which would turn the close box's fill away from the window colour.
// Throws std::runtime_error for anything else.
QImage decodeBitFieldBmp(const QByteArray &file);
