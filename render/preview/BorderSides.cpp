// Exact quarter turns of border strips.
#include "render/preview/BorderSides.h"

QImage TurnedClockwise(const QImage& image, int degrees)
{
    // After the conversion every row can be read as QRgb words, whatever the input format was.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width();
    const int h = source.height();
    // Any angle is brought into 0..359, so -90 gives 270 and 450 gives 90, and angles other than
    // 90, 180 and 270 fall to the plain copy.
    const int turn = ((degrees % 360) + 360) % 360;
    const bool sideways = turn == 90 || turn == 270;
    // Quarter turns swap the sides, so a 100x8 strip turned by 90 is 8x100.
    QImage result(sideways ? h : w, sideways ? w : h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Clockwise on the screen, where y grows downwards.
            switch (turn) {
            case 90:
                // Pixel (x, y) lands in row x at column h-1-y, so in a 100x8 strip pixel (0,0)
                // ends at the top right, column 7.
                reinterpret_cast<QRgb*>(result.scanLine(x))[h - 1 - y] = row[x];
                break;
            case 180:
                reinterpret_cast<QRgb*>(result.scanLine(h - 1 - y))[w - 1 - x] = row[x];
                break;
            case 270:
                reinterpret_cast<QRgb*>(result.scanLine(w - 1 - x))[y] = row[x];
                break;
            default:
                reinterpret_cast<QRgb*>(result.scanLine(y))[x] = row[x];
                break;
            }
        }
    }
    return result;
}

std::array<QImage, 4> BorderSideImages(const QImage& strip)
{
    if (strip.isNull())
        return {};
    // The top image is the half turn turned again, an exact copy of the strip in ARGB32.
    const QImage half = TurnedClockwise(strip, 180);
    return {TurnedClockwise(half, 180), half, TurnedClockwise(strip, 270),
            TurnedClockwise(strip, 90)};
}
