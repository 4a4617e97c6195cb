// Writes the program's pictures into the directory given as the only
// argument: the close box and the icon as finished files, the JPEG pictures
// as lossless PPM for tools/make-pictures to encode. The window's pictures
// come twice: as they are, and drawn for screens of two device pixels to a
// pixel (name@2x), from which Qt also scales for 1.25 or 1.5.

#include "closebox.h"
#include "drawings.h"
#include "icon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

namespace {

void writeFile(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + file.fileName()).toStdString());
}

void writeImage(const QDir &dir, const QString &name, const QImage &image)
{
    if (!image.save(dir.filePath(name)))
        throw std::runtime_error(("cannot write " + dir.filePath(name)).toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    const QGuiApplication app(argc, argv); // fonts need it
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    try {
        const QDir out(QString::fromLocal8Bit(argv[1]));
        writeFile(out, QStringLiteral("closebox.bmp"), closeBoxBmp());
        writeFile(out, QStringLiteral("closebox@2x.bmp"), closeBoxBmp(2));

        const Icon icon;
        writeFile(out, QStringLiteral("MAINICON.ico"), icon.ico());
        // The icon for desktops, at the sizes of the hicolor theme.
        for (const int scale : {1, 2, 4, 8})
            writeImage(out, QStringLiteral("prevodnik-teplot-%1.png").arg(32 * scale), icon.image(scale));
        writeImage(out, QStringLiteral("prevodnik-teplot-48.png"), icon.image48());
        writeFile(out, QStringLiteral("prevodnik-teplot.svg"), icon.svg());

        for (const int scale : {1, 2}) {
            const QString suffix =
                scale == 1 ? QStringLiteral(".ppm") : QStringLiteral("@%1x.ppm").arg(scale);
            writeImage(out, QStringLiteral("title") + suffix, titlePicture(scale));
            writeImage(out, QStringLiteral("Kom") + suffix, playPicture(Look::Black, scale));
            writeImage(out, QStringLiteral("KomCer") + suffix, playPicture(Look::Red, scale));
            writeImage(out, QStringLiteral("KomNop") + suffix, stopPicture(Look::Black, scale));
            writeImage(out, QStringLiteral("KomCerNop") + suffix, stopPicture(Look::Red, scale));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
