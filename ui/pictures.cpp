/*
 * Reads a whole picture file into memory and decodes it to a pixmap, throwing on failure.
 */
#include "ui/pictures.h"

#include "ui/bitfield_bmp.h"

#include <QFile>
#include <QImage>
#include <stdexcept>

QPixmap loadPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open the picture " + path.toStdString());
    const QByteArray data = file.readAll();
    // The leading bytes, not the file name's extension, choose the decoder.
    const QImage image = data.startsWith("BM") ? decodeBitFieldBmp(data) : QImage::fromData(data);
    if (image.isNull())
        throw std::runtime_error("Cannot read the picture " + path.toStdString());
    return QPixmap::fromImage(image);
}
