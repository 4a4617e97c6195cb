#pragma once

#include <QImage>

// The anti-aliased pictures of the converter window, drawn on its light
// background. They are stored as JPEG; these are the lossless originals.
QImage titlePicture();

enum class Look { Black, Red };
QImage playPicture(Look look);
QImage stopPicture(Look look);
