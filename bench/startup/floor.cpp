// The floor of the start-up benchmark: the least a Qt Widgets program does to
// put one empty 800 x 400 window on the screen. With --field the window holds
// one line edit in the converter's font, which shows what loading the font
// system costs: an empty window never loads it.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <cstring>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(800, 400);
    if (argc > 1 && std::strcmp(argv[1], "--field") == 0) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(27);
        window.setFont(font);
        auto *const field = new QLineEdit(QStringLiteral("273.15"), &window);
        field->setGeometry(80, 307, 121, 40);
    }
    window.show();
    return QApplication::exec();
}
