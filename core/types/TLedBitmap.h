// The LED frame: every frame, page and glyph image of the system. 32-bit ARGB unless a caller
// asks for another format. Lists of frames are owning lists (TAutoFreeList<TLedBitmap>).
#pragma once

#include "core/types/TLedColor.h"

#include <QImage>
#include <QList>
#include <QSize>

class TLedBitmap : public QImage
{
public:
    TLedBitmap() = default;
    TLedBitmap(int width, int height, QImage::Format format = QImage::Format_ARGB32)
        : QImage(width, height, format)
    {}
    explicit TLedBitmap(const QImage& image) : QImage(image) {}
    explicit TLedBitmap(QImage&& image) : QImage(std::move(image)) {}
};

using TLedBitmapDynArray = QList<TLedBitmap*>; // borrowed frames, owned elsewhere

// Helpers on any image.
inline int GetImageWidth(const QImage& image)
{
    return image.width();
}
inline int GetImageHeight(const QImage& image)
{
    return image.height();
}
inline QSize GetImageSize(const QImage& image)
{
    return image.size();
}

// The pixel's ARGB with its alpha (TLedColor::FromArgb); a position outside the image gives 0.
TLedColor GetPixelColor(const QImage& image, int x, int y);

// Replaces the image by a 32-bit ARGB copy in which every pixel of exactly the key's ARGB value
// is transparent white (0x00FFFFFF); all other pixels are kept as they are.
void MakeColorTransparent(QImage& image, TLedColor color);
