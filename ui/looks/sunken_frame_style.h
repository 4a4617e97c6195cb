#pragma once

#include <QProxyStyle>

// Draws a line edit's frame sunken, two pixels wide: shadowed at the top and
// left, lit at the bottom and right, as if the field lay below the window
// (Qt's own styles draw a flat frame).
class SunkenFrameStyle : public QProxyStyle
{
    Q_OBJECT

public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
};
