// Writes the program's pictures into the directory given as the only
// argument: the close box and the icon as finished files, the JPEG pictures
// as lossless PPM for tools/make-pictures to encode.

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

        const Icon icon;
        writeFile(out, QStringLiteral("MAINICON.ico"), icon.ico());
        writeImage(out, QStringLiteral("prevodnik-teplot.png"), icon.image());

        writeImage(out, QStringLiteral("title.ppm"), titlePicture());
        writeImage(out, QStringLiteral("Kom.ppm"), playPicture(Look::Black));
        writeImage(out, QStringLiteral("KomCer.ppm"), playPicture(Look::Red));
        writeImage(out, QStringLiteral("KomNop.ppm"), stopPicture(Look::Black));
        writeImage(out, QStringLiteral("KomCerNop.ppm"), stopPicture(Look::Red));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
