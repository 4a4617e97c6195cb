#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Loads a picture of the program by the name of its file (":/title.jpg" or
// "title.jpg"), from the raw pixels decoded at build time
// (ui/pictures/baked_pictures.h), so that no image reader runs. Where a
// screen has more than one device pixel to a pixel (high DPI, scale factors
// such as 1.25, 1.5 or 2) and the picture is also drawn at twice the size
// (title@2x.jpg beside title.jpg), that drawing is loaded, its pixmap marked
// as two device pixels to a pixel; its size in pixels is the same. Throws
// std::runtime_error for a picture the program does not have, so that a
// window is never built with an empty picture.
QPixmap loadPicture(const QString &path);

// The program's icon for its windows, at the sizes that task bars and window
// switchers draw it (32 to 64 pixels, as ui/CMakeLists.txt bakes them),
// decoded at build time from resources/icons/ as the other pictures are.
QIcon programIcon();
