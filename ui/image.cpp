#include "image.h"

#include "pictures.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    // The picture covers the whole control.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_source.clear();
    resize(m_picture.size());
    update();
}

void TImage::setPictureSource(const QString &source)
{
    setPicture(loadPicture(source));
    m_source = source;
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}
