#pragma once

#include <QPixmap>
#include <QString>

// Loads a picture of the program's resources: JPEG and icon files through
// Qt's readers, bit-field bitmaps through decodeBitFieldBmp. Throws
// std::runtime_error when the picture is missing or cannot be read, so that a
// window is never built with an empty picture.
QPixmap loadPicture(const QString &path);
