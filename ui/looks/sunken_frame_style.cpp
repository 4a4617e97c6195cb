/*
 * Gives line edits a border of two nested one-pixel rings and leaves every other element and
 * metric to the base style. The width that pixelMetric reports has to match the rings
 * drawPrimitive paints, or the field's layout would not fit its frame.
 */
#include "ui/looks/sunken_frame_style.h"

#include "ui/looks/colours.h"

#include <QPainter>
#include <QStyleOption>

namespace {

constexpr int FrameWidth = 2;

// One line round `r`: `topLeft` along the top and left, `bottomRight` along
// the bottom and right.
void drawEdge(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    // The bottom and right lines run full length, so the top right and bottom left corners take
    // their colour. For a rect 10 wide from x = 0, the top line covers 0 to 8 and the right line
    // fills column 9.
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
        // A line width of 0 means a field without a frame, which gets its background only.
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            frame && frame->lineWidth > 0)
            drawPrimitive(PE_FrameLineEdit, option, painter, widget);
        return;
    case PE_FrameLineEdit:
        drawEdge(*painter, option->rect, Colours::FrameOuterShadow, Colours::FrameOuterLight);
        drawEdge(*painter, option->rect.adjusted(1, 1, -1, -1), Colours::FrameInnerShadow,
                 Colours::FrameInnerLight);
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
