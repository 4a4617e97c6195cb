#pragma once

#include <QByteArray>

// The 10 x 10 close box: a 16-bit bit-field bitmap (masks 0x7C00, 0x03E0,
// 0x001F), written pixel for pixel.
QByteArray closeBoxBmp();
