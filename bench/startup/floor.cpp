// The empty-window floor of the start-up benchmark: the least a Qt Widgets
// program does to put one empty 800 x 400 window on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(800, 400);
    window.show();
    return QApplication::exec();
}
