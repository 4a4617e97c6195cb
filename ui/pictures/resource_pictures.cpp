#include "ui/pictures/resource_pictures.h"

#include "ui/pictures/bitfield_bmp.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <stdexcept>

namespace {

// title.jpg gives title@2x.jpg.
QString doubleSized(const QString &path)
{
    QString larger = path;
    const qsizetype dot = larger.lastIndexOf(QLatin1Char('.'));
    return larger.insert(dot < 0 ? larger.size() : dot, QStringLiteral("@2x"));
}

QImage decodePicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open the picture " + path.toStdString());
    const QByteArray data = file.readAll();
    QImage image = data.startsWith("BM") ? decodeBitFieldBmp(data) : QImage::fromData(data);
    if (image.isNull())
        throw std::runtime_error("Cannot read the picture " + path.toStdString());
    return image;
}

} // namespace

QPixmap loadPicture(const QString &path)
{
    // The highest ratio of any screen: the window may stand on any of them.
    if (const QString larger = doubleSized(path); qGuiApp->devicePixelRatio() > 1 && QFile::exists(larger)) {
        QPixmap picture = QPixmap::fromImage(decodePicture(larger));
        picture.setDevicePixelRatio(2);
        return picture;
    }
    return QPixmap::fromImage(decodePicture(path));
}
