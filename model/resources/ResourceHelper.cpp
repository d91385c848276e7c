// The flash-border strips of the program's resources and their quarter turns.
#include "model/resources/ResourceHelper.h"

#include "model/resources/WaterBorderNames.h"

#include <QFile>

namespace {

std::unique_ptr<TLedBitmap> LoadStrip(const QString& name)
{
    // Resource names compare without case; the build stores them in lower case.
    const QString path = QStringLiteral(":/borders/%1.bmp").arg(name.toLower());
    if (!QFile::exists(path))
        return nullptr;
    QImage image(path);
    if (image.isNull())
        return nullptr;
    return std::make_unique<TLedBitmap>(image.convertToFormat(QImage::Format_ARGB32));
}

} // namespace

std::unique_ptr<TLedBitmap> ResourceHelper::LoadWaterBorderBitmap(int thickness, int index,
                                                                  bool oneColor)
{
    return LoadStrip(WaterBorder::Name(thickness, index, oneColor));
}

QImage ResourceHelper::Turned(const QImage& image, int degrees)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width();
    const int h = source.height();
    const int turn = ((degrees % 360) + 360) % 360;
    const bool sideways = turn == 90 || turn == 270;
    QImage result(sideways ? h : w, sideways ? w : h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Clockwise in screen coordinates (y grows downwards).
            switch (turn) {
            case 90:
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

TAutoFreeList<TLedBitmap> ResourceHelper::TurnStrip(const QImage& strip)
{
    TAutoFreeList<TLedBitmap> sides;
    if (strip.isNull())
        return sides;
    const QImage half = Turned(strip, 180);
    sides.Add(std::make_unique<TLedBitmap>(Turned(half, 180)));
    sides.Add(std::make_unique<TLedBitmap>(half));
    sides.Add(std::make_unique<TLedBitmap>(Turned(strip, 270)));
    sides.Add(std::make_unique<TLedBitmap>(Turned(strip, 90)));
    return sides;
}

TAutoFreeList<TLedBitmap> ResourceHelper::GetWaterBorderBitmaps(int thickness, int index,
                                                                bool oneColor)
{
    const std::unique_ptr<TLedBitmap> strip = LoadWaterBorderBitmap(thickness, index, oneColor);
    if (!strip)
        return {};
    return TurnStrip(*strip);
}

QString ResourceHelper::GetBorderResourceName(int style, int index)
{
    return WaterBorder::PatternName(index, style == 1);
}

std::unique_ptr<TLedBitmap> ResourceHelper::GetBorderBitmap(int style, int index)
{
    const QString name = GetBorderResourceName(style, index);
    if (name.isEmpty())
        return nullptr;
    return LoadStrip(name);
}
