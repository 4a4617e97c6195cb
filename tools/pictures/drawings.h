#pragma once

#include <QImage>

// The anti-aliased pictures of the converter window, drawn on its light
// background. They are stored as JPEG; these are the lossless originals.
// `scale` draws them for screens with that many device pixels to a pixel:
// the same drawing, with the detail that the finer pixels allow.
QImage titlePicture(int scale = 1);

enum class Look { Black, Red };
QImage playPicture(Look look, int scale = 1);
QImage stopPicture(Look look, int scale = 1);
