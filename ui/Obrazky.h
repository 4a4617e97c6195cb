#pragma once

#include "ui/image.h"

// A picture control that tells its owner when the mouse pointer comes over it
// and when the pointer leaves it, each time with the control itself as
// sender. Nobody listening, it is a plain TImage.
class TImage2 : public TImage
{
    Q_OBJECT

public:
    explicit TImage2(QWidget *parent = nullptr);

signals:
    void mouseEntered(QObject *sender);
    void mouseLeft(QObject *sender);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
