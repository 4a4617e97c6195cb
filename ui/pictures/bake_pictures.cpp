// Decodes the program's picture files once, at build time, into a C++ source
// of raw pixels, so that the program shows its pictures without any image
// reader at start-up. JPEG and icon files are read by Qt's readers, bit-field
// bitmaps by decodeBitFieldBmp, exactly as the program would read them.
//
//   prevodnik_bake_pictures OUTPUT.cpp NAME=FILE...
//
// Each picture is written as rows of 32-bit pixels in the format the reader
// gave (RGB32, or ARGB32 for a picture with transparency), under its name.
#include "ui/pictures/bitfield_bmp.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

QImage decode(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.toStdString());
    const QByteArray data = file.readAll();
    QImage image = data.startsWith("BM") ? decodeBitFieldBmp(data) : QImage::fromData(data);
    if (image.isNull())
        throw std::runtime_error("cannot read " + path.toStdString());
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return image;
}

void writePixels(QTextStream &out, const QString &symbol, const QImage &image)
{
    out << "alignas(16) const quint32 " << symbol << "[] = {";
    int column = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *const row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            out << (column++ % 8 == 0 ? "\n    " : " ") << "0x"
                << QString::number(row[x], 16).rightJustified(8, u'0') << ',';
        }
    }
    out << "\n};\n";
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: prevodnik_bake_pictures OUTPUT.cpp NAME=FILE...\n");
        return 2;
    }
    try {
        QSaveFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + std::string(argv[1]));
        QTextStream out(&file);
        out << "// Written by prevodnik_bake_pictures from the picture files; do not edit.\n"
               "#include \"ui/pictures/baked_pictures.h\"\n\nnamespace {\n\n";
        QString table;
        for (int i = 2; i < argc; ++i) {
            const QString argument = QString::fromLocal8Bit(argv[i]);
            const qsizetype equals = argument.indexOf(u'=');
            if (equals <= 0)
                throw std::runtime_error("not NAME=FILE: " + argument.toStdString());
            const QString name = argument.left(equals);
            const QImage image = decode(argument.mid(equals + 1));
            const QString symbol = QStringLiteral("picture%1").arg(i - 2);
            writePixels(out, symbol, image);
            table += QStringLiteral("    {\"%1\", %2, %3, %4, %5},\n")
                         .arg(name)
                         .arg(image.width())
                         .arg(image.height())
                         .arg(image.format() == QImage::Format_ARGB32 ? "QImage::Format_ARGB32"
                                                                      : "QImage::Format_RGB32")
                         .arg(symbol);
        }
        out << "\nconst BakedPicture pictures[] = {\n"
            << table << "};\n\n} // namespace\n\n"
            << "std::span<const BakedPicture> bakedPictures()\n{\n    return pictures;\n}\n";
        out.flush();
        if (!file.commit())
            throw std::runtime_error("cannot write " + std::string(argv[1]));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "prevodnik_bake_pictures: %s\n", error.what());
        return 1;
    }
}
