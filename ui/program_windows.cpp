#include "ui/program_windows.h"

#include "ui/main.h"
#include "ui/platform/desktop.h"
#include "ui/pozadi.h"

ProgramWindows::ProgramWindows()
{
    m_backdrop = std::make_unique<TForm2>();
    Form2 = m_backdrop.get();
    m_converter = std::make_unique<TForm1>();
    Form1 = m_converter.get();
    // Both windows bear the program's name; window managers (and tests) tell
    // them apart by their roles, named as the windows.
    for (QWidget *const window : {static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form1)})
        window->setWindowRole(window->objectName());
}

ProgramWindows::~ProgramWindows()
{
    // Where the converter is drawn inside the backdrop, it is the program's
    // to destroy, not the backdrop's.
    if (m_converter->parentWidget())
        m_converter->setParent(nullptr);
    m_backdrop.reset();
    Form2 = nullptr;
    m_converter.reset();
    Form1 = nullptr;
}

void ProgramWindows::show()
{
    // The converter, not the backdrop, takes the focus at start: a window
    // manager that focused the backdrop as it appears would take the focus
    // away from the converter for a moment.
    Form2->setAttribute(Qt::WA_ShowWithoutActivating);
    fillScreen(*Form2);
    showInFrontOf(*Form1, *Form2);
}
