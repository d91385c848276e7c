// Helpers on LED frames.
#include "core/types/TLedBitmap.h"

TLedColor GetPixelColor(const QImage& image, int x, int y)
{
    // valid() is false for a null image or any position outside it; FromArgb(0) then gives Argb 0
    // and colour value 0.
    if (!image.valid(x, y))
        return TLedColor::FromArgb(0);
    return TLedColor::FromArgb(image.pixel(x, y));
}

void MakeColorTransparent(QImage& image, TLedColor color)
{
    if (image.isNull())
        return;
    // The conversion gives every scan line one QRgb per pixel, whatever the input format, so the
    // key is compared with ARGB values.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage keyed(source.size(), QImage::Format_ARGB32);
    if (keyed.isNull())
        return; // out of memory: the image stays as it was
    const QRgb key = color.Argb();
    const QRgb transparent = 0x00FFFFFFu;
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        // Only an exact match of all four bytes, alpha included, is replaced.
        for (int x = 0; x < source.width(); ++x)
            out[x] = in[x] == key ? transparent : in[x];
    }
    image = std::move(keyed);
}
