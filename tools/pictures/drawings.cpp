#include "drawings.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <numbers>
#include <stdexcept>

namespace {

// The pictures' own light background, two levels of blue below the window's
// colour (Colours::Window in ui/looks/colours.h, 247, 247, 239): close to it
// rather than equal, as a JPEG cannot keep a colour exact anyway. The close
// box is no JPEG and takes the window colour itself.
const QColor PictureBackground(247, 247, 237);
const QColor TitleInk(64, 64, 60);
const QColor Black(0, 0, 0);
const QColor Red(205, 50, 7);

// Liberation Sans has Arial's metrics; asking for it by name keeps the
// pictures the same on every machine that has it.
QFont sansFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (QFontInfo(font).family() != font.family())
        throw std::runtime_error("the font Liberation Sans is missing (fonts-liberation2)");
    return font;
}

// A canvas of width x height pixels, `scale` device pixels to each: a
// painter on it draws in pixels and fills the device pixels.
QImage canvas(int width, int height, int scale)
{
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(PictureBackground);
    return image;
}

// The largest font size whose ink fits the box.
QFont fittingFont(const QString &text, QFont::Weight weight, QSizeF box)
{
    for (int size = static_cast<int>(box.height()) * 2; size > 4; --size) {
        const QFont font = sansFont(size, weight);
        const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
        if (ink.width() <= box.width() && ink.height() <= box.height())
            return font;
    }
    throw std::runtime_error("no font size fits");
}

// Draws text with its ink's left edge at x, centred vertically on centreY,
// on whole pixels so that the hinted glyphs stay sharp.
void drawInkCentred(QPainter &p, const QString &text, qreal x, qreal centreY)
{
    const QRectF ink = QFontMetricsF(p.font()).tightBoundingRect(text);
    const qreal left = qRound(x - ink.left());
    const qreal baseline = qRound(centreY - ink.top() - ink.height() / 2);
    p.drawText(QPointF(left, baseline), text);
}

// The commentary symbol: a thick ring about 25 pixels across round a
// loudspeaker. It sits in the top left corner, the same in the black and the
// red pictures, so that a button swapping them does not seem to move.
constexpr QPointF RingCentre(12.5, 12.5);
constexpr qreal RingOuter = 12.2;
constexpr qreal RingWidth = 2.6;

void drawRing(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, RingWidth));
    p.setBrush(Qt::NoBrush);
    const qreal r = RingOuter - RingWidth / 2;
    p.drawEllipse(RingCentre, r, r);
}

// The loudspeaker, its left edge at x, centred on the ring's height.
constexpr qreal SpeakerWidth = 7.5;

void drawSpeaker(QPainter &p, qreal x)
{
    const qreal y = RingCentre.y();
    p.setPen(Qt::NoPen);
    p.setBrush(Black);
    p.drawRect(QRectF(x, y - 2.75, 3.5, 5.5));
    const QPolygonF cone{
        {x + 3, y - 2.75}, {x + SpeakerWidth, y - 6.75}, {x + SpeakerWidth, y + 6.75}, {x + 3, y + 2.75}};
    p.drawPolygon(cone);
}

void drawSoundArcs(QPainter &p, qreal speakerLeft)
{
    QPen pen(Black, 1.4);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF centre(speakerLeft + 6, RingCentre.y());
    for (const qreal r : {3.6, 6.6})
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
}

// The bar of the stop picture, from the ring's upper right to its lower left.
// A halo in the background colour keeps it apart from the loudspeaker.
void drawBar(QPainter &p, const QColor &colour)
{
    const qreal r = RingOuter - RingWidth / 2;
    const qreal diagonal = r / std::numbers::sqrt2;
    const QPointF d(diagonal, -diagonal);
    const QLineF bar(RingCentre + d, RingCentre - d);

    QPainterPath inside;
    inside.addEllipse(RingCentre, r, r);
    p.save();
    p.setClipPath(inside);
    p.setPen(QPen(PictureBackground, 4.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(bar);
    p.restore();

    p.setPen(QPen(colour, 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(bar);
}

QImage commentaryCanvas(int width, Look look, int scale)
{
    // The red pictures are one row shorter than the black ones.
    return canvas(width, look == Look::Black ? 27 : 26, scale);
}

} // namespace

QImage titlePicture(int scale)
{
    const QString title = QStringLiteral("Převodník teplot");
    QImage image = canvas(177, 26, scale);
    constexpr qreal Margin = 3;
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QSizeF size = image.deviceIndependentSize();
    p.setFont(fittingFont(title, QFont::Bold, QSizeF(size.width() - 2 * Margin, size.height() - 2)));
    p.setPen(TitleInk);
    drawInkCentred(p, title, Margin, size.height() / 2.0);
    return image;
}

QImage playPicture(Look look, int scale)
{
    const QString word = QStringLiteral("Komentář");
    const QColor accent = look == Look::Black ? Black : Red;
    QImage image = commentaryCanvas(94, look, scale);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawRing(p, accent);
    constexpr qreal SpeakerLeft = 4.5;
    drawSpeaker(p, SpeakerLeft);
    drawSoundArcs(p, SpeakerLeft);

    constexpr qreal WordLeft = 29;
    p.setFont(
        fittingFont(word, QFont::Normal, QSizeF(image.deviceIndependentSize().width() - WordLeft - 1, 16)));
    p.setPen(accent);
    drawInkCentred(p, word, WordLeft, RingCentre.y());
    return image;
}

QImage stopPicture(Look look, int scale)
{
    const QColor accent = look == Look::Black ? Black : Red;
    QImage image = commentaryCanvas(25, look, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawRing(p, accent);
    drawSpeaker(p, 7); // no sound arcs beside it: nearer the centre
    drawBar(p, accent);
    return image;
}
