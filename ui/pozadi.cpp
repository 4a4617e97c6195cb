#include "ui/pozadi.h"

#include "ui/main.h"
#include "ui/platform/termination.h"

#include <QCloseEvent>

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
    activateWindow();
    Form1->focusField();
}

void TForm2::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TForm2::FormActivate()
{
    // The converter is part of this window: shown and in front of it, it is
    // active with it, and the keyboard goes back to the control that had it.
    Form1->show();
    Form1->raise();
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, without asking the
    // converter window to close first.
    event->accept();
    endProgram();
}
