// The window's plain functions, checked without any window or screen: where
// the converter window stands on a screen, and the close box decoded from
// the resources.
#include "tests/support/close_box_image.h"
#include "ui/main.h"
#include "ui/pictures/bitfield_bmp.h"

#include <QFile>
#include <QtTest>

// Compares two functions' results with fixed expectations. Qt Test runs centredPosition once for
// each row that centredPosition_data adds, while closeBoxDecodesExactly runs once on its own.
class PlainFunctionsTest : public QObject
{
    Q_OBJECT

private slots:
    void centredPosition_data();
    void centredPosition();
    void closeBoxDecodesExactly();
};

void PlainFunctionsTest::centredPosition_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QPoint(112, 184);
    // Half the spare room, fraction dropped: (1023 - 800) / 2 gives 111 and (767 - 400) / 2 gives
    // 183.
    QTest::newRow("odd sizes round down") << QRect(0, 0, 1023, 767) << QPoint(111, 183);
    QTest::newRow("exactly the window") << QRect(0, 0, 800, 400) << QPoint(0, 0);
    // Centring would give x = -80; 0 is expected instead, so the window's left edge stays on the
    // screen.
    QTest::newRow("narrower than the window") << QRect(0, 0, 640, 480) << QPoint(0, 40);
    QTest::newRow("lower than the window") << QRect(0, 0, 1024, 300) << QPoint(112, 0);
    // The screen's own corner is added: 1920 + (1280 - 800) / 2 = 2160.
    QTest::newRow("screen not at the origin") << QRect(1920, 0, 1280, 1024) << QPoint(2160, 312);
}

void PlainFunctionsTest::centredPosition()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, position);
    // The leading :: is needed, as the plain name would find this class's slot, which takes no
    // arguments.
    QCOMPARE(::centredPosition(screen, QSize(800, 400)), position);
}

void PlainFunctionsTest::closeBoxDecodesExactly()
{
    QFile file(QStringLiteral(":/closebox.bmp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QImage decoded = decodeBitFieldBmp(file.readAll());
    QCOMPARE(decoded.size(), QSize(10, 10));
    const QImage expected = expectedCloseBox();
    QVERIFY2(decoded == expected, qPrintable(differingPixels(decoded, expected)));
}

// Creates no application object, so the functions tested here must work without one.
QTEST_APPLESS_MAIN(PlainFunctionsTest)
#include "plain_functions_test.moc"
