#include "ui/Obrazky.h"

TImage2::TImage2(QWidget *parent) : TImage(parent) {}

void TImage2::enterEvent(QEnterEvent *)
{
    if (m_onMouseEnter)
        m_onMouseEnter(this);
}

void TImage2::leaveEvent(QEvent *)
{
    if (m_onMouseLeave)
        m_onMouseLeave(this);
}
