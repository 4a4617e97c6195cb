/*
 * Creates the program's windows on construction, shows them in open(), and gives tests typed
 * access to the converter window's controls by name.
 */
#include "tests/soak/converter_windows.h"

#include "tests/support/form_controls.h"
#include "ui/main.h"
#include "ui/program_windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

ConverterWindows::ConverterWindows() : m_windows(std::make_unique<ProgramWindows>()) {}

// Defaulted here because unique_ptr needs the complete ProgramWindows to delete it, and the header
// only declares that class.
ConverterWindows::~ConverterWindows() = default;

bool ConverterWindows::open()
{
    m_windows->show();
    // The wait for activation starts only once Form1 is visible; if either wait times out, the
    // result is false.
    return QTest::qWaitFor([] { return Form1->isVisible(); }) && QTest::qWaitForWindowActive(Form1);
}

QLineEdit *ConverterWindows::field() const
{
    return control<QLineEdit>("txtT");
}

QLabel *ConverterWindows::lowerLine() const
{
    return control<QLabel>("lblT1");
}

QLabel *ConverterWindows::upperLine() const
{
    return control<QLabel>("lblT2");
}

QRadioButton *ConverterWindows::button(teploty::ScaleButton which) const
{
    switch (which) {
    case teploty::ScaleButton::chkTK:
        return control<QRadioButton>("chkTK");
    case teploty::ScaleButton::chkTC:
        return control<QRadioButton>("chkTC");
    case teploty::ScaleButton::chkTF:
        return control<QRadioButton>("chkTF");
    }
    // Reached only by a value outside the three cases.
    return nullptr;
}
