// Where the converter window stands on a screen: a plain function of the
// screen's geometry, checked without any window.
#include "ui/main.h"

#include <QtTest>

class CentredPositionTest : public QObject
{
    Q_OBJECT

private slots:
    void centredPosition_data();
    void centredPosition();
};

void CentredPositionTest::centredPosition_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QPoint(112, 184);
    QTest::newRow("odd sizes round down") << QRect(0, 0, 1023, 767) << QPoint(111, 183);
    // (1023 - 800) / 2 = 111.5 and (767 - 400) / 2 = 183.5, so both halves are dropped.
    QTest::newRow("exactly the window") << QRect(0, 0, 800, 400) << QPoint(0, 0);
    // Centring would give x = (640 - 800) / 2 = -80; the expected 0 keeps the window's left edge
    // on the screen.
    QTest::newRow("narrower than the window") << QRect(0, 0, 640, 480) << QPoint(0, 40);
    QTest::newRow("lower than the window") << QRect(0, 0, 1024, 300) << QPoint(112, 0);
    // The screen's origin is added: 1920 + (1280 - 800) / 2 = 2160.
    QTest::newRow("screen not at the origin") << QRect(1920, 0, 1280, 1024) << QPoint(2160, 312);
}

void CentredPositionTest::centredPosition()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, position);
    // Without the leading :: the name would find this test slot instead of the free function.
    QCOMPARE(::centredPosition(screen, QSize(800, 400)), position);
}

QTEST_APPLESS_MAIN(CentredPositionTest)
#include "centred_position_test.moc"
