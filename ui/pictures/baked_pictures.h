#pragma once

#include <QImage>
#include <span>

// A picture decoded at build time (ui/pictures/bake_pictures.cpp): its rows
// of 32-bit pixels, top first, without padding.
struct BakedPicture
{
    const char *name; // the file's name, "title.jpg"
    int width;
    int height;
    QImage::Format format; // Format_RGB32 or Format_ARGB32
    const quint32 *pixels;

    // The pixels in place, without a copy.
    QImage image() const
    {
        return QImage(reinterpret_cast<const uchar *>(pixels), width, height, qsizetype(width) * 4, format);
    }
};

// Every picture of the program, decoded from the committed files.
std::span<const BakedPicture> bakedPictures();
