#pragma once

#include <QPixmap>
#include <QWidget>

// A picture control. It draws its picture at natural size from its top left
// corner and always takes the picture's size in pixels (not device pixels),
// the top left corner staying in place. A press and release of the left mouse
// button over it is a click.
// Screen readers see it as a picture, or as a push button that they can press
// while something listens to its clicks.
class TImage : public QWidget
{
    Q_OBJECT
    // The resource the picture was loaded from; empty after setPicture().
    // The window descriptions name each control's picture through it.
    Q_PROPERTY(QString pictureSource READ pictureSource WRITE setPictureSource)

public:
    explicit TImage(QWidget *parent = nullptr);

    const QPixmap &picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

    QString pictureSource() const { return m_source; }
    // Throws std::runtime_error when the picture cannot be loaded.
    void setPictureSource(const QString &source);

    QSize sizeHint() const override { return m_picture.deviceIndependentSize().toSize(); }

    // Whether anything listens to clicked().
    bool hasClickHandler() const;

public slots:
    // Clicks the control, as the mouse does.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    QString m_source;
    bool m_pressed = false;
};
