#include "tests/support/converter_windows.h"

#include "ui/pozadi.h"
#include "ui/program_windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

ConverterWindows::ConverterWindows() : m_windows(std::make_unique<ProgramWindows>()) {}

ConverterWindows::~ConverterWindows() = default;

bool ConverterWindows::open()
{
    m_windows->show();
    // The converter is a part of the backdrop, which is the window the desktop
    // activates; the tests type into it once the keyboard is inside it.
    return QTest::qWaitFor([] { return Form1->isVisible(); }) && QTest::qWaitForWindowActive(Form2) &&
           QTest::qWaitFor([] {
               const QWidget *const focus = QApplication::focusWidget();
               return focus && Form1->isAncestorOf(focus);
           });
}

QLineEdit *field()
{
    return control<QLineEdit>("txtT");
}

QLabel *label(const char *name)
{
    return control<QLabel>(name);
}

QRadioButton *button(teploty::ScaleButton which)
{
    switch (which) {
    case teploty::ScaleButton::chkTK:
        return control<QRadioButton>("chkTK");
    case teploty::ScaleButton::chkTC:
        return control<QRadioButton>("chkTC");
    case teploty::ScaleButton::chkTF:
        return control<QRadioButton>("chkTF");
    }
    return nullptr;
}

QImage onScreen(const QWidget *widget, const QRect &area)
{
    const QPoint corner = widget->mapToGlobal(area.topLeft());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, corner.x(), corner.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
