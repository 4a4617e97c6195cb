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
    // activates. Qt's default of 5 s is short for a loaded machine; the
    // deadline only counts when they never come.
    constexpr int deadline = 30'000;
    if (QTest::qWaitFor([] { return Form1->isVisible(); }, deadline) &&
        QTest::qWaitForWindowActive(Form2, deadline))
        return true;
    const QWidget *const active = QApplication::activeWindow();
    const QWindow *const focus = QGuiApplication::focusWindow();
    // Which of them did not come, for the failure's report.
    qWarning("The program did not open: converter %s, backdrop %s, active window %s, focus window %s",
             Form1->isVisible() ? "shown" : "hidden",
             Form2->windowHandle()->isExposed() ? "on the screen" : "never on the screen",
             active ? qPrintable(active->objectName()) : "none",
             focus ? qPrintable(focus->objectName()) : "none");
    return false;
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
