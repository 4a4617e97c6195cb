#pragma once

#include "conversion/view.h"
#include "tests/support/error_box_watch.h"

#include <QObject>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class ProgramWindows;

// The program's two windows, opened as at start-up, for tests that drive the
// converter window with real input on a real X server. Error boxes that the
// window shows are closed with OK and counted in errorBoxes.
class ConverterWindows : public QObject
{
public:
    ConverterWindows();
    ~ConverterWindows() override;

    // Shows the windows as at start-up and waits until the converter window
    // is active.
    bool open();

    QLineEdit *field() const;
    QLabel *lowerLine() const;
    QLabel *upperLine() const;
    QRadioButton *button(teploty::ScaleButton which) const;

    const ErrorBoxWatch errorBoxes;

private:
    std::unique_ptr<ProgramWindows> m_windows;
};
