/*
 * Lays out and paints radio buttons with the circle at the right, leaving other elements to the
 * base style. subElementRect() is the one source of the geometry: drawControl() asks it where the
 * circle, caption and focus frame go, then draws them in that order. The circle comes back through
 * drawPrimitive(), which paints it itself.
 */
#include "ui/looks/caption_left_style.h"

#include "ui/looks/colours.h"

#include <QPainter>
#include <QStyleOption>

QRect CaptionLeftStyle::subElementRect(SubElement element, const QStyleOption *option,
                                       const QWidget *widget) const
{
    switch (element) {
    case SE_RadioButtonIndicator: {
        QRect indicator = QProxyStyle::subElementRect(element, option, widget);
        // Moves the base style's rectangle without resizing it: 13 pixels wide in a control
        // spanning 0 to 99, it ends up at 87 to 99.
        indicator.moveRight(option->rect.right());
        return indicator;
    }
    case SE_RadioButtonContents: {
        const int indicatorWidth =
            QProxyStyle::subElementRect(SE_RadioButtonIndicator, option, widget).width();
        const int spacing = pixelMetric(PM_RadioButtonLabelSpacing, option, widget);
        // The caption gets what the circle and the gap leave: with 100 pixels, a circle of 13 and
        // a gap of 6, it has 81.
        return option->rect.adjusted(0, 0, -(indicatorWidth + spacing), 0);
    }
    case SE_RadioButtonFocusRect: {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (!button)
            break;
        const QRect contents = subElementRect(SE_RadioButtonContents, option, widget);
        // The frame follows the caption's text rather than the whole contents area, one pixel
        // larger on each side but clipped to the control.
        const QRect text = itemTextRect(option->fontMetrics, contents, Qt::AlignLeft | Qt::AlignVCenter,
                                        option->state & State_Enabled, button->text);
        return text.adjusted(-1, -1, 1, 1).intersected(option->rect);
    }
    case SE_RadioButtonClickRect:
        return option->rect;
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

void CaptionLeftStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != CE_RadioButton || !button) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The option is const, so a copy carries the state and text while its rectangle is changed for
    // each part.
    QStyleOptionButton part = *button;
    part.rect = subElementRect(SE_RadioButtonIndicator, button, widget);
    drawPrimitive(PE_IndicatorRadioButton, &part, painter, widget);
    part.rect = subElementRect(SE_RadioButtonContents, button, widget);
    drawControl(CE_RadioButtonLabel, &part, painter, widget);
    if (button->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Takes over the fields common to all style options, such as state and palette; the
        // rectangle must be set afterwards, or this would overwrite it.
        focus.QStyleOption::operator=(*button);
        focus.rect = subElementRect(SE_RadioButtonFocusRect, button, widget);
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

void CaptionLeftStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    if (element != PE_IndicatorRadioButton) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The caption is drawn next with the same painter, so the pen, brush and antialiasing set here
    // must not outlast the circle.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The outline runs through the middle of the outermost pixels, so that it
    // covers them whole where it is straightest.
    const QRectF circle = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(Colours::RadioCircle, 1));
    // While the button is held down, the circle is filled with the window colour instead of the
    // base colour.
    painter->setBrush(option->state & State_Sunken ? option->palette.window() : option->palette.base());
    painter->drawEllipse(circle);
    if (option->state & State_On) {
        // This is a radius: an indicator 13 pixels wide gives a circle of 12 and a dot about 5.3
        // across.
        const qreal dot = circle.width() / 4.5;
        painter->setPen(Qt::NoPen);
        painter->setBrush(option->palette.text());
        painter->drawEllipse(circle.center(), dot, dot);
    }
    painter->restore();
}
