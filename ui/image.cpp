#include "ui/image.h"

#include "ui/pictures/resource_pictures.h"

#include <QAccessibleWidget>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The role is asked for when a screen reader looks, so it follows the click
// handlers that the window connects after building its controls.
class ImageAccessible : public QAccessibleWidget
{
public:
    explicit ImageAccessible(TImage *image) : QAccessibleWidget(image) {}

    QAccessible::Role role() const override
    {
        return image()->hasClickHandler() ? QAccessible::Button : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        return image()->hasClickHandler() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && image()->hasClickHandler())
            image()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    TImage *image() const { return static_cast<TImage *>(widget()); }
};

QAccessibleInterface *imageAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(TImage::staticMetaObject.className()))
        return new ImageAccessible(static_cast<TImage *>(object));
    return nullptr;
}

void installImageAccessible()
{
    QAccessible::installFactory(imageAccessible);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(installImageAccessible)

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    // The picture covers the whole control.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_source.clear();
    resize(m_picture.deviceIndependentSize().toSize());
    update();
}

void TImage::setPictureSource(const QString &source)
{
    setPicture(loadPicture(source));
    m_source = source;
}

bool TImage::hasClickHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TImage::clicked));
}

void TImage::click()
{
    emit clicked();
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A picture for another pixel ratio than the screen's (the 2x drawing at
    // 1.25 or 1.5) is scaled smoothly rather than by repeating pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, m_picture);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool isClick =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (isClick)
        click();
}
