#include "ui/main.h"
#include "ui/pictures/resource_pictures.h"
#include "ui/platform/command_line.h"
#include "ui/platform/desktop.h"
#include "ui/platform/display.h"
#include "ui/platform/error_box.h"
#include "ui/platform/graphics_stack.h"
#include "ui/platform/qt_translations.h"
#include "ui/platform/single_instance.h"
#include "ui/platform/termination.h"
#include "ui/pozadi.h"
#include "ui/program_windows.h"

#include <QIcon>
#include <exception>

int main(int argc, char *argv[])
{
    endProgramOnSignals();
    if (const auto status = answerCommandLine(argc, argv))
        return *status;
    leaveOutOpenGl();
    keepSizesToldWhenFramesAreLate();
    const std::unique_ptr<Application> application = openDisplay(argc, argv);
    SingleInstance instance;
    // Handed over to the program already running, this one ends as the
    // program always does; nothing of it was shown.
    if (instance.handedOver())
        endProgram();
    loadQtTranslations();
    // The desktop entry of the same name groups the program's windows (the
    // backdrop, an error box) under it.
    QGuiApplication::setDesktopFileName(QStringLiteral("prevodnik-teplot"));
    try {
        QApplication::setWindowIcon(programIcon());
        ProgramWindows windows;
        QObject::connect(&instance, &SingleInstance::startedAgain, Form2, &TForm2::comeToFront);
        windows.show();
        QApplication::exec();
        // However the loop came to its end, the program ends as it does on
        // every other way.
        endProgram();
    } catch (const std::exception &error) {
        // The backdrop, on the screen but with nothing drawn into it yet,
        // went with the windows' object: the error box stands alone.
        showErrorBox(QString::fromUtf8(error.what()));
        return 0;
    }
}
