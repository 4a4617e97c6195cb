#include "ui/application.h"
#include "ui/main.h"
#include "ui/pictures.h"
#include "ui/pozadi.h"
#include "ui/qt_translations.h"

#include <QIcon>
#include <exception>
#include <memory>

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    loadQtTranslations();
    try {
        QApplication::setWindowIcon(QIcon(loadPicture(QStringLiteral(":/MAINICON.ico"))));
        // The backdrop comes first: it is the main window, and its activation
        // shows the converter window in front of it. It also goes first, so
        // that no activation of it can reach a converter window being destroyed.
        std::unique_ptr<TForm1> converter;
        const auto backdrop = std::make_unique<TForm2>();
        Form2 = backdrop.get();
        converter = std::make_unique<TForm1>();
        Form1 = converter.get();
        Form2->showMaximized();
        QApplication::exec();
        return 0;
    } catch (const std::exception &error) {
        // Before the loop runs no window has been shown, and none will be.
        showErrorBox(QString::fromUtf8(error.what()));
        return 0;
    }
}
