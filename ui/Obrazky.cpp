/*
 * Turns Qt's enter and leave events into signals carrying the control.
 */
#include "ui/Obrazky.h"

TImage2::TImage2(QWidget *parent) : TImage(parent) {}

void TImage2::enterEvent(QEnterEvent *)
{
    emit mouseEntered(this);
}

void TImage2::leaveEvent(QEvent *)
{
    emit mouseLeft(this);
}
