#pragma once

#include <QPixmap>
#include <QString>

// Loads a picture of the program's resources: JPEG and icon files through
// Qt's readers, bit-field bitmaps through decodeBitFieldBmp. Where a screen
// has more than one device pixel to a pixel (high DPI, scale factors such as
// 1.25, 1.5 or 2) and the picture is also drawn at twice the size
// (title@2x.jpg beside title.jpg), that drawing is loaded, its pixmap marked
// as two device pixels to a pixel; its size in pixels is the same. Throws
// std::runtime_error when the picture is missing or cannot be read, so that a
// window is never built with an empty picture.
QPixmap loadPicture(const QString &path);
