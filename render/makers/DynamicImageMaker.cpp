// Rotation and resizing with QPainter, never smoothed: LED frames keep hard pixel edges.
#include "render/makers/DynamicImageMaker.h"

#include "core/color/TColorFilter.h"

#include <QPainter>
#include <QTransform>

std::unique_ptr<TLedBitmap> DynamicImageMaker::Rotate(const QImage* image, float angle)
{
    if (!image)
        return nullptr;
    const int width = image->width();
    const int height = image->height();
    auto result = std::make_unique<TLedBitmap>(width, height, QImage::Format_ARGB32);
    if (result->isNull())
        return result;
    result->fill(QColor::fromRgba(TColorFilter::DefaultBackgroundColor().Argb()));
    const qreal cx = width / 2;
    const qreal cy = height / 2;
    QPainter painter(result.get());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Each step is applied before the ones set so far: the centre goes to the origin, turns,
    // and goes back.
    painter.setTransform(QTransform().translate(cx, cy).rotate(qreal(angle)).translate(-cx, -cy));
    painter.drawImage(QRect(0, 0, width, height), *image, image->rect());
    return result;
}

std::unique_ptr<TLedBitmap> DynamicImageMaker::ResizeBy(const QImage* image, int dx, int dy)
{
    if (!image)
        return nullptr;
    const int width = image->width() + dx;
    const int height = image->height() + dy;
    if (width <= 0 || height <= 0)
        return nullptr;
    auto result = std::make_unique<TLedBitmap>(width, height, QImage::Format_ARGB32);
    if (result->isNull())
        return result;
    // The stretched image covers the whole frame; its pixels are copied as they are, alpha
    // included.
    result->fill(Qt::transparent);
    QPainter painter(result.get());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(0, 0, width, height), *image, image->rect());
    return result;
}
