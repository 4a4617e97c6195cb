#include "ui/program_windows.h"

#include "ui/main.h"
#include "ui/platform/desktop.h"
#include "ui/pozadi.h"

namespace {

// The backdrop and the converter's own X window inside it bear the program's
// name; the desktop (and tests) tell them apart by their roles, named as the
// forms.
void nameRole(QWidget &window)
{
    window.setWindowRole(window.objectName());
}

} // namespace

ProgramWindows::ProgramWindows() : m_backdrop(std::make_unique<TForm2>())
{
    Form2 = m_backdrop.get();
    // The backdrop goes on the screen first, so that the desktop takes it on
    // while the converter is being built, but it turns black only once the
    // converter stands: a start that fails there shows the error box and
    // no black screen.
    nameRole(*Form2);
    fillScreen(*Form2);
    try {
        Form1 = new TForm1(Form2);
        Form2->holdConverter(*Form1);
    } catch (...) {
        // The backdrop goes with this object's members; its global must not
        // outlive it.
        Form2 = nullptr;
        throw;
    }
    drawBlackBehind(*Form2);
}

ProgramWindows::~ProgramWindows()
{
    Form1 = nullptr;
    Form2 = nullptr;
    m_backdrop.reset();
}

void ProgramWindows::show()
{
    Form2->centreConverter();
    nameRole(*Form1);
    showInFront(*Form1);
    // Without waiting for the desktop, which may activate no new window, and
    // as the user's own request, which a busy window manager does not refuse.
    activateAtOnce(*Form2);
}
