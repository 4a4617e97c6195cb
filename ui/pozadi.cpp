#include "ui/pozadi.h"

#include "ui/main.h"
#include "ui/platform/termination.h"

#include <QCloseEvent>

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Převodník teplot"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
}

void TForm2::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TForm2::FormActivate()
{
    // A minimised converter window counts as hidden.
    Form1->setWindowState(Form1->windowState() & ~Qt::WindowMinimized);
    Form1->show();
    Form1->raise();
    Form1->activateWindow();
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, without asking the
    // converter window to close first.
    event->accept();
    endProgram();
}
