// The flash-border strips of the program's resources and their quarter turns.
#include "model/resources/ResourceHelper.h"

#include "model/resources/WaterBorderNames.h"
#include "render/preview/BorderSides.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <array>

namespace {

std::unique_ptr<TLedBitmap> LoadStrip(const QString& name)
{
    // Every region and program of a project asks for its border strip when it is opened:
    // each strip is decoded once and handed out as a shared copy (a caller that draws on it
    // detaches its own). Missing strips are remembered as null images.
    static QMutex lock;
    static QHash<QString, QImage> strips;
    // Resource names compare without case; the build stores them in lower case.
    const QString key = name.toLower();
    QImage image;
    {
        QMutexLocker locker(&lock);
        const auto found = strips.constFind(key);
        if (found != strips.constEnd()) {
            image = found.value();
        } else {
            const QString path = QStringLiteral(":/borders/%1.bmp").arg(key);
            if (QFile::exists(path))
                image = QImage(path).convertToFormat(QImage::Format_ARGB32);
            strips.insert(key, image);
        }
    }
    if (image.isNull())
        return nullptr;
    return std::make_unique<TLedBitmap>(image);
}

struct LibraryCategory
{
    const char* name;
    int count;
};

constexpr std::array<LibraryCategory, ResourceHelper::kCategoryCount> kCategories{{
    {"library_0_0", 35},
    {"library_0_1", 23},
    {"library_0_2", 33},
    {"library_0_3", 77},
    {"library_0_4", 20},
    {"library_0_5", 74},
    {"library_0_6", 167},
    {"library_0_7", 160},
    {"library_1_0", 77},
    {"library_1_1", 105},
}};

} // namespace

QString ResourceHelper::GetLibraryName(int category)
{
    if (category < 0 || category >= kCategoryCount)
        return {};
    return QString::fromLatin1(kCategories[std::size_t(category)].name);
}

int ResourceHelper::GetLibraryCount(int category)
{
    if (category < 0 || category >= kCategoryCount)
        return 0;
    return kCategories[std::size_t(category)].count;
}

bool ResourceHelper::IsGifCategory(int category)
{
    return category == 8 || category == 9;
}

std::uint8_t ResourceHelper::GetCategoryFromName(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('_'));
    if (parts.size() != 3)
        return kNoCategory;
    bool ok = false;
    const int category = parts.at(1).toInt(&ok);
    return ok && category >= 0 && category < int(kNoCategory) ? std::uint8_t(category)
                                                              : kNoCategory;
}

int ResourceHelper::GetIndexFromName(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('_'));
    if (parts.size() != 3)
        return -1;
    bool ok = false;
    const int index = parts.at(2).toInt(&ok);
    return ok ? index : -1;
}

int ResourceHelper::LoadRes(const QString& name, int number, QByteArray& stream)
{
    // The module holds "<category name>_<n>" as "<n + 1>" in the folder of the category, as a
    // PNG for still pictures and a GIF for animated ones.
    const int cut = name.lastIndexOf(QLatin1Char('_'));
    if (cut <= 0 || number < 1)
        return 0;
    const QString category = name.left(cut);
    bool ok = false;
    if (name.mid(cut + 1).toInt(&ok) != number - 1 || !ok)
        return 0;
    for (const char* suffix : {".png", ".gif"}) {
        QFile file(QStringLiteral(":/library/%1/%2%3")
                       .arg(category)
                       .arg(number)
                       .arg(QLatin1String(suffix)));
        if (file.open(QIODevice::ReadOnly)) {
            stream = file.readAll();
            return stream.isEmpty() ? 0 : 1;
        }
    }
    return 0;
}

int ResourceHelper::LoadLibraryImage(int category, int n, QByteArray& stream)
{
    const QString name = GetLibraryName(category);
    if (name.isEmpty() || n < 0 || n >= GetLibraryCount(category))
        return 0;
    return LoadRes(QStringLiteral("%1_%2").arg(name).arg(n), n + 1, stream);
}

bool ResourceHelper::LoadImageByName(const QString& name, QByteArray& stream)
{
    const std::uint8_t category = GetCategoryFromName(name);
    const int index = GetIndexFromName(name);
    if (category == kNoCategory || index < 0)
        return false;
    return LoadLibraryImage(category, index, stream) == 1;
}

TAutoFreeList<TLedBitmap> ResourceHelper::LoadLibraryImages(int category)
{
    TAutoFreeList<TLedBitmap> images;
    const int count = GetLibraryCount(category);
    for (int n = 0; n < count; ++n) {
        auto bitmap = std::make_unique<TLedBitmap>(kLibraryImageSize, kLibraryImageSize);
        bitmap->fill(Qt::black);
        QByteArray stream;
        if (LoadLibraryImage(category, n, stream) == 1) {
            QBuffer buffer(&stream);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            const QImage picture = reader.read(); // the first frame of a GIF
            if (!picture.isNull()) {
                QPainter painter(bitmap.get());
                painter.drawImage((kLibraryImageSize - picture.width()) / 2,
                                  (kLibraryImageSize - picture.height()) / 2, picture);
            }
        }
        images.Add(std::move(bitmap));
    }
    return images;
}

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
    // Every region and program of a project asks for its strip when it is opened, and making
    // the strip's name costs more than the rest of reading the border: the strip of each
    // family and index is named and looked up once. Indices beyond any table are not kept.
    constexpr int kKeptIndices = 256;
    static QMutex lock;
    static QHash<int, QImage> byIndex;
    const bool kept = index >= 0 && index < kKeptIndices;
    // Keyed only once the index is known to be small: any int may be asked for.
    const int key = kept ? index * 2 + (style == 1 ? 1 : 0) : -1;
    if (kept) {
        QMutexLocker locker(&lock);
        const auto found = byIndex.constFind(key);
        if (found != byIndex.constEnd())
            return found->isNull() ? nullptr : std::make_unique<TLedBitmap>(found.value());
    }
    const QString name = GetBorderResourceName(style, index);
    std::unique_ptr<TLedBitmap> strip = name.isEmpty() ? nullptr : LoadStrip(name);
    if (kept) {
        QMutexLocker locker(&lock);
        byIndex.insert(key, strip ? QImage(*strip) : QImage());
    }
    return strip;
}
