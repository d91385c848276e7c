// The flash-border strips of the program's resources and their quarter turns.
#include "model/resources/ResourceHelper.h"

#include "model/resources/WaterBorderNames.h"
#include "render/preview/BorderSides.h"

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
    return TurnedClockwise(image, degrees);
}

TAutoFreeList<TLedBitmap> ResourceHelper::TurnStrip(const QImage& strip)
{
    TAutoFreeList<TLedBitmap> sides;
    if (strip.isNull())
        return sides;
    for (QImage& side : BorderSideImages(strip))
        sides.Add(std::make_unique<TLedBitmap>(std::move(side)));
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
