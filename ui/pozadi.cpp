#include "ui/pozadi.h"

#include "ui/main.h"
#include "ui/platform/desktop.h"
#include "ui/platform/termination.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Převodník teplot"));
}

void TForm2::comeToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    show();
    raise();
    activateAtOnce(*this);
    m_converter->focusField();
}

void TForm2::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    if (event->type() == QEvent::WindowStateChange)
        keepFullScreen();
}

void TForm2::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    keepFullScreen();
}

void TForm2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    keepFullScreen();
}

void TForm2::keepFullScreen()
{
    // Some window managers move, resize, maximise or take out of full screen
    // even a full-screen window (a key, Alt+drag, the window menu), which
    // would uncover the panels: the backdrop goes back, unless minimised.
    if (!isVisible() || (windowState() & Qt::WindowMinimized))
        return;
    if (!(windowState() & Qt::WindowFullScreen))
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
    if (const QScreen *const screen = QGuiApplication::primaryScreen(); geometry() != screen->geometry())
        setGeometry(screen->geometry());
}

void TForm2::FormActivate()
{
    // The converter is part of this window: shown and in front of it, it is
    // active with it, and the keyboard goes back to the control that had it.
    // Some platforms activate the backdrop as it is shown, before the
    // converter exists; it is shown in front when it is built.
    if (!m_converter)
        return;
    m_converter->show();
    m_converter->raise();
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // Closing the program's window ends the program, without asking the
    // converter, a part of it, to close first.
    event->accept();
    endProgram();
}
