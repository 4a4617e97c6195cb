#include "ui/pictures/resource_pictures.h"

#include "ui/pictures/baked_pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <optional>
#include <stdexcept>

namespace {

// title.jpg gives title@2x.jpg.
QString doubleSized(const QString &name)
{
    QString larger = name;
    const qsizetype dot = larger.lastIndexOf(QLatin1Char('.'));
    return larger.insert(dot < 0 ? larger.size() : dot, QStringLiteral("@2x"));
}

std::optional<QImage> bakedPicture(const QString &name)
{
    for (const BakedPicture &picture : bakedPictures())
        if (name == QLatin1StringView(picture.name))
            return picture.image();
    return std::nullopt;
}

} // namespace

QPixmap loadPicture(const QString &path)
{
    const QString name = path.startsWith(QLatin1StringView(":/")) ? path.mid(2) : path;
    // The highest ratio of any screen: the window may stand on any of them.
    if (qGuiApp->devicePixelRatio() > 1) {
        if (const std::optional<QImage> larger = bakedPicture(doubleSized(name))) {
            QPixmap picture = QPixmap::fromImage(*larger);
            picture.setDevicePixelRatio(2);
            return picture;
        }
    }
    if (const std::optional<QImage> picture = bakedPicture(name))
        return QPixmap::fromImage(*picture);
    throw std::runtime_error("The program has no picture " + path.toStdString());
}

QIcon programIcon()
{
    // The build bakes the icon at the sizes the windows take it at.
    QIcon icon;
    for (const BakedPicture &picture : bakedPictures())
        if (QLatin1StringView(picture.name).startsWith(QLatin1StringView("prevodnik-teplot-")))
            icon.addPixmap(QPixmap::fromImage(picture.image()));
    return icon;
}
