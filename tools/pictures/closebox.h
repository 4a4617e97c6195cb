#pragma once

#include <QByteArray>

// The 10 x 10 close box: a 16-bit bit-field bitmap (masks 0x7C00, 0x03E0,
// 0x001F), written pixel for pixel. `scale` enlarges it to `scale` x `scale`
// device pixels for each of its pixels, the same table with no new colours.
QByteArray closeBoxBmp(int scale = 1);
