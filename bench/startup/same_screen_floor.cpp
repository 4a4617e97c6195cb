// The same-screen floor of the start-up benchmark: the least Qt program that
// shows what the converter shows at start-up. A black window fills the screen
// (on X11 the X server paints it: Qt draws nothing there) and an 800 x 400
// window stands in front, a child window of it, with the converter's
// captions, radio buttons, field and its four visible pictures, drawn from
// raw pixels compiled into the program. Elsewhere (Wayland) the 800 x 400
// part is a widget inside the black one, which Qt paints, as the program's
// converter is.
#include "ui/looks/colours.h"
#include "ui/pictures/baked_pictures.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <cstring>
#include <xcb/xcb.h>

namespace {

class Picture : public QWidget
{
public:
    Picture(const char *name, QPoint position, QWidget *parent) : QWidget(parent)
    {
        for (const BakedPicture &picture : bakedPictures())
            if (std::strcmp(picture.name, name) == 0)
                m_image = picture.image();
        setGeometry(QRect(position, m_image.size()));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_image); }

private:
    QImage m_image;
};

} // namespace

namespace {

// The converter's first screen, on `window`.
void buildFirstScreen(QWidget &window)
{
    window.setFixedSize(800, 400);
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, Colours::Window);
    window.setPalette(colours);
    window.setAutoFillBackground(true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(27);
    window.setFont(font);
    new Picture("title.jpg", {24, 16}, &window);
    new Picture("closebox.bmp", {776, 16}, &window);
    new Picture("Kom.jpg", {648, 368}, &window);
    new Picture("KomNop.jpg", {760, 368}, &window);
    (new QLabel(QStringLiteral("Varianta:"), &window))->setGeometry(24, 104, 108, 32);
    (new QLabel(QStringLiteral("T = "), &window))->setGeometry(24, 310, 48, 32);
    (new QLabel(QStringLiteral("K"), &window))->setGeometry(208, 310, 18, 32);
    (new QRadioButton(QStringLiteral("Známe t (°C)"), &window))->setGeometry(160, 104, 185, 25);
    auto *const kelvin = new QRadioButton(QStringLiteral("Známe T (K)"), &window);
    kelvin->setGeometry(160, 160, 185, 25);
    kelvin->setChecked(true);
    (new QRadioButton(QStringLiteral("Známe t (°F)"), &window))->setGeometry(160, 216, 185, 25);
    auto *const field = new QLineEdit(QStringLiteral("273.15"), &window);
    field->setGeometry(80, 307, 121, 40);
    field->setFocus();
}

QPoint centred(const QScreen &screen)
{
    return {(screen.size().width() - 800) / 2, (screen.size().height() - 400) / 2};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    auto *const x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        QWidget backdrop(nullptr, Qt::Window | Qt::FramelessWindowHint);
        QPalette black = backdrop.palette();
        black.setColor(QPalette::Window, Colours::Backdrop);
        backdrop.setPalette(black);
        backdrop.setAutoFillBackground(true);
        backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
        backdrop.showFullScreen();
        auto *const window = new QWidget(&backdrop);
        buildFirstScreen(*window);
        window->move(centred(*QGuiApplication::primaryScreen()));
        window->show();
        return QApplication::exec();
    }

    QWindow backdrop;
    backdrop.create();
    const std::uint32_t black = 0;
    xcb_change_window_attributes(x11->connection(), xcb_window_t(backdrop.winId()), XCB_CW_BACK_PIXEL,
                                 &black);
    backdrop.showFullScreen();

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    buildFirstScreen(window);
    // A child window of the backdrop, which no window manager moves or stacks.
    window.winId();
    window.windowHandle()->setParent(&backdrop);
    window.move(centred(*backdrop.screen()));
    window.show();
    return QApplication::exec();
}
