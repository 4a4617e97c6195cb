#include "ui/looks/sunken_frame_style.h"

#include <QPainter>
#include <QStyleOption>

namespace {

// Outer and inner line of each side.
const QColor OuterShadow(160, 160, 160);
const QColor InnerShadow(105, 105, 105);
const QColor OuterLight(255, 255, 255);
const QColor InnerLight(227, 227, 227);
constexpr int FrameWidth = 2;

// One line round `r`: `topLeft` along the top and left, `bottomRight` along
// the bottom and right.
void drawEdge(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

} // namespace

void SunkenFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    switch (element) {
    case PE_PanelLineEdit:
        painter->fillRect(option->rect, option->palette.base());
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            frame && frame->lineWidth > 0)
            drawPrimitive(PE_FrameLineEdit, option, painter, widget);
        return;
    case PE_FrameLineEdit:
        drawEdge(*painter, option->rect, OuterShadow, OuterLight);
        drawEdge(*painter, option->rect.adjusted(1, 1, -1, -1), InnerShadow, InnerLight);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

int SunkenFrameStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_DefaultFrameWidth)
        return FrameWidth;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
