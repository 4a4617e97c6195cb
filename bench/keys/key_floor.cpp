// The floor of the key benchmark: the least Qt Widgets program that answers a
// key in a field with two lines of text. Its field and lines stand where the
// converter's do, in the same font.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(800, 400);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(27);
    window.setFont(font);
    auto *const field = new QLineEdit(QStringLiteral("273.15"), &window);
    field->setGeometry(80, 307, 121, 40);
    auto *const upper = new QLabel(&window);
    upper->setGeometry(287, 276, 400, 32);
    auto *const lower = new QLabel(&window);
    lower->setGeometry(288, 310, 400, 32);
    QObject::connect(field, &QLineEdit::textChanged, &window, [upper, lower](const QString &text) {
        upper->setText(QStringLiteral("t = %1 °F").arg(text));
        lower->setText(QStringLiteral("t = %1 °C").arg(text));
    });
    field->setFocus();
    window.show();
    return QApplication::exec();
}
