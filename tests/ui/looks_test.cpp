// How the converter window looks on the screen, whatever the desktop: its
// captions readable on the window colour with no boxes behind them, the
// field black on white in a sunken frame, the hints readable, the pictures
// drawn for the screen's pixels. The same checks run under a light desktop,
// under dark ones and at scale factor 2 (tests/ui/CMakeLists.txt).
#include "tests/support/converter_windows.h"
#include "tests/support/window_colour.h"
#include "ui/image.h"
#include "ui/main.h"
#include "ui/pictures/bitfield_bmp.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QToolTip>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

double luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of the image: the background of a caption.
QRgb mostCommon(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb found = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            std::tie(found, most) = std::pair(it.key(), it.value());
    return found;
}

// The pixel that stands out most from `background`.
QRgb strongest(const QImage &image, QRgb background)
{
    QRgb found = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (contrast(image.pixel(x, y), background) > contrast(found, background))
                found = image.pixel(x, y);
    return found;
}

QString describe(QRgb colour)
{
    return QColor(colour).name();
}

// Whether the caption in `area` of `widget` stands on `background`, with
// no box behind it, and its darkest ink reaches `darkest` : 1 against it.
// The window may still be on its way to the screen: the check is repeated
// until it holds or time runs out.
void expectReadable(const QWidget *widget, const QRect &area, const QColor &background, double darkest = 4.5)
{
    QString seen;
    const auto readable = [&] {
        const QImage shown = onScreen(widget, area);
        const QRgb behind = mostCommon(shown);
        const QRgb ink = strongest(shown, behind);
        seen = QStringLiteral("%1: ink %2 on %3, %4 : 1")
                   .arg(widget->objectName(), describe(ink), describe(behind))
                   .arg(contrast(ink, behind), 0, 'f', 2);
        return behind == background.rgb() && luminance(ink) < luminance(behind) &&
               contrast(ink, behind) >= darkest;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(readable(), qPrintable(seen), 10000);
}

} // namespace

class LooksTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsDarkOnTheWindowColour();
    void radioCirclesStandOutFromTheWindow();
    void fieldBlackOnWhiteWithAVisibleSelection();
    void fieldFrameIsSunken();
    void hintReadable();
    void picturesDrawnForTheScreen();

private:
    std::unique_ptr<ConverterWindows> m_windows;
};

void LooksTest::init()
{
    m_windows = std::make_unique<ConverterWindows>();
    QVERIFY(m_windows->open());
}

void LooksTest::cleanup()
{
    m_windows.reset();
}

void LooksTest::captionsDarkOnTheWindowColour()
{
    // A digit typed into the field shows both result lines.
    control<QLineEdit>("txtT")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QLineEdit>("txtT"), Qt::Key_3);
    QTRY_VERIFY(control("lblT1")->isVisible() && control("lblT2")->isVisible());

    // In the text font, whatever the desktop's.
    for (const char *const name : {"Label1", "lblTx", "lblT", "lblT1", "lblT2", "chkTC", "chkTK", "chkTF"})
        QCOMPARE(QFontInfo(control(name)->font()).pixelSize(), 27);
    for (const char *const name : {"Label1", "lblTx", "lblT", "lblT1", "lblT2"}) {
        const QWidget *const label = control(name);
        expectReadable(label, label->rect(), WindowColour);
        if (QTest::currentTestFailed())
            return;
    }
    for (const char *const name : {"chkTC", "chkTK", "chkTF"}) {
        // The caption, left of the button's circle.
        const QWidget *const button = control(name);
        expectReadable(button, button->rect().adjusted(0, 0, -40, 0), WindowColour);
        if (QTest::currentTestFailed())
            return;
    }
}

void LooksTest::radioCirclesStandOutFromTheWindow()
{
    // The circles of the unchecked buttons, at the buttons' right ends: their
    // outline is all that shows where a click would go, so it needs the 3 : 1
    // of a control's boundary against the window.
    for (const char *const name : {"chkTC", "chkTF"}) {
        const QWidget *const button = control(name);
        QStyleOptionButton option;
        option.initFrom(button);
        // With a margin of the window's colour around it.
        const QRect circle = button->style()
                                 ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button)
                                 .adjusted(-3, -3, 3, 3);
        QVERIFY2(circle.left() > button->width() / 2, "the circle is not at the button's right end");
        expectReadable(button, circle, WindowColour, 3);
        if (QTest::currentTestFailed())
            return;
    }
}

void LooksTest::fieldBlackOnWhiteWithAVisibleSelection()
{
    QLineEdit *const field = control<QLineEdit>("txtT");
    const QRect inside = field->rect().adjusted(4, 4, -4, -4);
    expectReadable(field, inside, Qt::white, 15);
    if (QTest::currentTestFailed())
        return;

    const QImage plain = onScreen(field, inside);
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QImage selected;
    QTRY_VERIFY_WITH_TIMEOUT((selected = onScreen(field, inside)) != plain, 10000);
    // The pixels that the selection changed, in a row; the commonest of them
    // is its background.
    QList<QRgb> changed;
    for (int y = 0; y < selected.height(); ++y)
        for (int x = 0; x < selected.width(); ++x)
            if (selected.pixel(x, y) != plain.pixel(x, y))
                changed << selected.pixel(x, y);
    QImage strip(int(changed.size()), 1, QImage::Format_RGB32);
    for (int i = 0; i < strip.width(); ++i)
        strip.setPixel(i, 0, changed[i]);
    const QRgb highlight = mostCommon(strip);
    const QRgb text = strongest(strip, highlight);
    QVERIFY2(contrast(highlight, qRgb(255, 255, 255)) >= 3,
             qPrintable(QStringLiteral("the selection %1 hardly shows on white").arg(describe(highlight))));
    QVERIFY2(contrast(text, highlight) >= 4.5,
             qPrintable(QStringLiteral("selected text %1 on %2").arg(describe(text), describe(highlight))));
}

void LooksTest::fieldFrameIsSunken()
{
    const QLineEdit *const field = control<QLineEdit>("txtT");
    QCOMPARE(field->height(), 40);
    QImage shown;
    QTRY_VERIFY2_WITH_TIMEOUT(mostCommon(shown = onScreen(field, field->rect())) == qRgb(255, 255, 255),
                              qPrintable(QStringLiteral("the field is %1").arg(describe(mostCommon(shown)))),
                              10000);
    const int right = shown.width() - 1, bottom = shown.height() - 1;
    const int midX = shown.width() / 2, midY = shown.height() / 2;
    // Each edge's two lines, outer and inner, at its middle; an edge is as
    // dark as its darker line.
    struct Edge
    {
        const char *name;
        QRgb outer, inner;
        double shade() const { return std::min(luminance(outer), luminance(inner)); }
        QString describe() const
        {
            return QStringLiteral("the %1 edge (%2, %3)")
                .arg(QLatin1StringView(name), QColor(outer).name(), QColor(inner).name());
        }
    };
    const Edge top{"top", shown.pixel(midX, 0), shown.pixel(midX, 1)};
    const Edge left{"left", shown.pixel(0, midY), shown.pixel(1, midY)};
    const Edge lower{"bottom", shown.pixel(midX, bottom), shown.pixel(midX, bottom - 1)};
    const Edge rightEdge{"right", shown.pixel(right, midY), shown.pixel(right - 1, midY)};
    const double window = luminance(WindowColour.rgb());
    for (const Edge &dark : {top, left}) {
        // Shadowed: clearly darker than the window around the field ...
        QVERIFY2((window + 0.05) / (dark.shade() + 0.05) >= 1.5,
                 qPrintable(dark.describe() + QStringLiteral(" is not shadowed")));
        // ... and than the lit edges.
        for (const Edge &light : {lower, rightEdge})
            QVERIFY2((light.shade() + 0.05) / (dark.shade() + 0.05) >= 1.5,
                     qPrintable(dark.describe() + QStringLiteral(" is not darker than ") + light.describe()));
    }
}

void LooksTest::hintReadable()
{
    QWidget *const chkTC = control("chkTC");
    QTest::mouseMove(chkTC, chkTC->rect().center());
    QTRY_VERIFY(QToolTip::isVisible());
    QWidget *tip = nullptr;
    for (QWidget *const window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            tip = window;
    QVERIFY(tip);
    // The hint may fade in: wait until it has its full contrast.
    const auto hintContrast = [tip] {
        const QImage shown = onScreen(tip, tip->rect().adjusted(2, 2, -2, -2));
        const QRgb background = mostCommon(shown);
        return contrast(strongest(shown, background), background);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(hintContrast() >= 4.5,
                              qPrintable(QStringLiteral("the hint's contrast is %1 : 1").arg(hintContrast())),
                              10000);
}

void LooksTest::picturesDrawnForTheScreen()
{
    // Run at scale factors 1 and 2: a screen of one or two device pixels to
    // a pixel shows each picture's own drawing for it, pixel for pixel.
    const qreal ratio = Form1->devicePixelRatioF();
    QVERIFY2(ratio == 1 || ratio == 2, qPrintable(QString::number(ratio)));
    const QString size = ratio == 2 ? QStringLiteral("@2x") : QString();
    const auto drawing = [&size](const char *name) {
        return QImage(QStringLiteral(":/%1%2.jpg").arg(QLatin1StringView(name), size))
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto expectShown = [](const QWidget *widget, const QImage &expected) {
        const QRect area(QPoint(), expected.size() / widget->devicePixelRatioF());
        QTRY_VERIFY2_WITH_TIMEOUT(
            onScreen(widget, area) == expected,
            qPrintable(widget->objectName() + QStringLiteral(" does not show its drawing")), 10000);
    };
    QTest::mouseMove(Form1, QPoint(400, 60));

    const struct
    {
        const char *control;
        const char *picture;
        QSize size;
    } shown[] = {
        {"Image1", "title", {177, 26}}, {"Image21", "Kom", {94, 27}}, {"Image22", "KomNop", {25, 27}}};
    for (const auto &[name, picture, pixels] : shown) {
        // The size in pixels stays; only the device pixels are finer.
        QCOMPARE(control(name)->size(), pixels);
        expectShown(control(name), drawing(picture));
        if (QTest::currentTestFailed())
            return;
        if (ratio == 2) {
            const QImage doubled = QImage(QStringLiteral(":/%1.jpg").arg(QLatin1StringView(picture)))
                                       .scaled(pixels * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                       .convertToFormat(QImage::Format_RGB32);
            QVERIFY2(onScreen(control(name), control(name)->rect()) != doubled,
                     qPrintable(QStringLiteral("%1 shows doubled pixels").arg(QLatin1StringView(name))));
        }
    }

    // The close box: its pixel table, each pixel a square of device pixels.
    QFile closeBox(QStringLiteral(":/closebox.bmp"));
    QVERIFY(closeBox.open(QIODevice::ReadOnly));
    const QImage table = decodeBitFieldBmp(closeBox.readAll());
    QCOMPARE(control("Image2")->size(), QSize(10, 10));
    expectShown(control("Image2"),
                table.scaled(table.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    // Under the pointer the play button turns red and a pixel shorter.
    TImage *const play = control<TImage>("Image21");
    QTest::mouseMove(Form1, play->geometry().topLeft() + QPoint(10, 10));
    QTRY_COMPARE(play->size(), QSize(94, 26));
    expectShown(play, drawing("KomCer"));
    QTest::mouseMove(Form1, QPoint(400, 60));
    QTRY_COMPARE(play->size(), QSize(94, 27));
}

QTEST_MAIN(LooksTest)
#include "looks_test.moc"
