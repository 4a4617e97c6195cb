#include "ui/pozadi.h"

#include "ui/main.h"
#include "ui/platform/desktop.h"
#include "ui/platform/termination.h"

#include <QCloseEvent>
#include <QMouseEvent>

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Převodník teplot"));
    // A screen that changes size (xrandr, a monitor plugged in or out, a
    // rotation) takes the backdrop with it.
    whenScreenResized(*this, [this] { keepFullScreen(); });
}

void TForm2::comeToFront(const QByteArray &activationToken)
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    show();
    raise();
    activateWithToken(*this, activationToken);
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
    centreConverter();
}

void TForm2::mousePressEvent(QMouseEvent *event)
{
    // A press on the black area activates the backdrop. An inactive backdrop
    // is activated by the desktop, or at the program's own request. Being the
    // program's one window, though, it is mostly active already, and then the
    // desktop tells nothing: the press does here what an activation does, the
    // keyboard going back to the converter as by an activation, not as by a
    // click, so that the field's text is selected.
    event->accept();
    if (!isActiveWindow()) {
        activateWindow();
        return;
    }
    FormActivate();
    if (QWidget *const had = m_converter ? m_converter->focusWidget() : nullptr) {
        had->clearFocus();
        had->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TForm2::keepFullScreen()
{
    // Some window managers move, resize, maximise or take out of full screen
    // even a full-screen window (a key, Alt+drag, the window menu), which
    // would uncover the panels: the backdrop goes back, unless minimised.
    if (!isVisible() || (windowState() & Qt::WindowMinimized))
        return;
    keepFillingScreen(*this);
}

void TForm2::centreConverter()
{
    // Centred in the backdrop as the desktop sized it, which is not always the
    // screen's size that Qt reports (a scaled screen on Wayland, a full-screen
    // request not yet carried out, a screen that changes size).
    if (m_converter)
        m_converter->move(centredPosition(rect(), m_converter->size()));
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
