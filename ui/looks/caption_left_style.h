#pragma once

#include <QProxyStyle>

// Lays out radio buttons with the caption on the left and the circle at the
// right end of the control; the whole control takes clicks. A right-to-left
// layout direction would place them so as well, but it would also mirror the
// brackets in the captions. The circle is drawn in the window's fixed colours:
// the shade that Qt's styles work out from the light window colour hardly
// stands out from it.
class CaptionLeftStyle : public QProxyStyle
{
    Q_OBJECT

public:
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override;
    // Qt's common style places the parts of a radio button without asking
    // the proxy, so the button is drawn here from its parts.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};
