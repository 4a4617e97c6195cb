#pragma once

#include "conversion/view.h"
#include "tests/support/error_box_watch.h"
#include "ui/main.h"

#include <QImage>
#include <QLatin1StringView>
#include <QObject>
#include <QRect>
#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class ProgramWindows;

// The program's window, the backdrop with the converter inside, opened as at
// start-up, for tests that drive the converter with real input on a real X
// server; it closes when this object goes. Error boxes that the window shows are closed with OK and counted
// in errorBoxes.
class ConverterWindows : public QObject
{
public:
    ConverterWindows();
    ~ConverterWindows() override;

    // Shows the backdrop and the converter as at start-up and waits until the converter is shown
    // and the backdrop active; says which did not come when they do not.
    [[nodiscard]] bool open();

    const ErrorBoxWatch errorBoxes;

private:
    std::unique_ptr<ProgramWindows> m_windows;
};

// A control of the open converter window by its name; a test cannot go on
// without it.
template <typename T = QWidget> T *control(const char *name)
{
    T *const found = Form1->findChild<T *>(QLatin1StringView(name));
    if (!found)
        qFatal("The converter window has no control %s", name);
    return found;
}

// The temperature field txtT.
QLineEdit *field();
QLabel *label(const char *name);
QRadioButton *button(teploty::ScaleButton which);

// What the screen shows in `area` of `widget`, in device pixels.
QImage onScreen(const QWidget *widget, const QRect &area);
