#pragma once

#include "tests/support/close_box.h"

#include <QColor>
#include <QImage>
#include <QStringList>

// The close box as the window shows it, from its pixel table.
inline QImage expectedCloseBox()
{
    QImage image(CloseBoxSize, CloseBoxSize, QImage::Format_RGB32);
    for (int y = 0; y < CloseBoxSize; ++y) {
        for (int x = 0; x < CloseBoxSize; ++x) {
            const CloseBoxColour colour = closeBoxPixel(x, y);
            image.setPixel(x, y, qRgb(colour.red, colour.green, colour.blue));
        }
    }
    return image;
}

// Which pixels of `actual` differ from `expected`, for a readable failure.
inline QString differingPixels(const QImage &actual, const QImage &expected)
{
    QStringList differences;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                differences << QStringLiteral("(%1,%2) is %3, not %4")
                                   .arg(x)
                                   .arg(y)
                                   .arg(QColor(actual.pixel(x, y)).name(),
                                        QColor(expected.pixel(x, y)).name());
    return differences.join(QStringLiteral("; "));
}
