#include "tests/soak/converter_windows.h"

#include "tests/support/form_controls.h"
#include "ui/main.h"
#include "ui/pozadi.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

ConverterWindows::ConverterWindows()
{
    // As the program starts: the backdrop first, then the converter window.
    m_backdrop = std::make_unique<TForm2>();
    Form2 = m_backdrop.get();
    m_converter = std::make_unique<TForm1>();
    Form1 = m_converter.get();
}

ConverterWindows::~ConverterWindows()
{
    m_converter.reset();
    Form1 = nullptr;
    m_backdrop.reset();
    Form2 = nullptr;
}

bool ConverterWindows::open()
{
    Form2->showMaximized();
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
    return nullptr;
}
