// Decoding through Qt's image readers (animated GIF frames come composed, as a viewer shows
// them), stretching with nearest-neighbour drawing, and mapping through the colour filter.
#include "render/makers/ImageMaker.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "core/helpers/CommonFunctions.h"
#include "core/language/TLanguageHandler.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <optional>

namespace {

// The reader's own allocation limit stays as Qt sets it; beyond it, a picture whose header
// announces more pixels than the system ever loads is refused before anything is decoded.
bool AnnouncesTooManyPixels(QImageReader& reader)
{
    const QSize size = reader.size();
    return size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels;
}

int CountFrames(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead() || AnnouncesTooManyPixels(reader))
        return 0;
    const int count = reader.imageCount();
    return count > 0 ? count : 1;
}

// Reads frames first..last (0-based, composed in sequence: a GIF frame may only paint part of
// the picture) and hands each wanted one to `take`. False when not even the first wanted frame
// could be decoded.
template <typename Take> bool ReadFrames(QImageReader& reader, int first, int last, Take take)
{
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead() || AnnouncesTooManyPixels(reader))
        return false;
    bool any = false;
    for (int i = 0; i <= last; ++i) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        if (i >= first) {
            take(frame);
            any = true;
        }
    }
    return any;
}

[[noreturn]] void ThrowUnreadable(const QString& fileName, const QString& detail)
{
    throw Exception(TLanguageHandler::Current().GetMessageFmt(
                        QStringLiteral("PictureLoadFail"),
                        QString::fromUtf8("无法读取图片文件 %s。"), {fileName}),
                    detail);
}

QImage LoadPicture(const QString& fileName)
{
    QImage picture;
    if (!LoadPictureFile(fileName, picture))
        ThrowUnreadable(fileName, QStringLiteral("no image reader could decode the file"));
    return picture;
}

// Maps a frame already of the maker's size, with the filter switch of this mapping on for
// exactly this call (restored also when the filter raises).
std::unique_ptr<TLedBitmap> MapFrame(const QImage& frame, bool yellowProxy)
{
    TColorFilter& filter = TColorFilter::GetInstance();
    std::optional<TColorFilter::BlueAsYellowScope> blueAsYellow;
    std::optional<TColorFilter::HighThresholdScope> highThreshold;
    if (yellowProxy)
        blueAsYellow.emplace(filter);
    else
        highThreshold.emplace(filter);
    return std::make_unique<TLedBitmap>(filter.FilterBitmap(frame, yellowProxy, false));
}

QImage NewPage(int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(QColor::fromRgba(TColorFilter::GetInstance().BackgroundColor().Argb()));
    return page;
}

} // namespace

ImageMaker::ImageMaker(int width, int height) : mWidth(width), mHeight(height) {}

std::unique_ptr<TLedBitmap> ImageMaker::ScaleToLed(const QImage& image, bool yellowProxy) const
{
    if (image.isNull() || mWidth <= 0 || mHeight <= 0)
        return nullptr;
    // Every pixel is composed over the background first, so transparency never lights an LED.
    QImage page = NewPage(mWidth, mHeight);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawImage(QRect(0, 0, mWidth, mHeight), image, image.rect());
    }
    return MapFrame(page, yellowProxy);
}

int ImageMaker::GetFrameCount(const QString& fileName) const
{
    QImageReader reader(fileName);
    return CountFrames(reader);
}

std::unique_ptr<TLedBitmap> ImageMaker::GetFrame(const QString& fileName, int n) const
{
    if (n < 1)
        return nullptr;
    QImageReader reader(fileName);
    const int count = CountFrames(reader);
    if (count == 0)
        ThrowUnreadable(fileName, reader.errorString());
    if (n > count)
        return nullptr;
    QImageReader frames(fileName);
    std::unique_ptr<TLedBitmap> result;
    if (!ReadFrames(frames, n - 1, n - 1,
                    [&](const QImage& frame) { result = ScaleToLed(frame, false); }))
        ThrowUnreadable(fileName, frames.errorString());
    return result;
}

std::unique_ptr<ImageMaker::FrameList> ImageMaker::GetAllFrames(const QString& fileName) const
{
    QImageReader reader(fileName);
    const int count = CountFrames(reader);
    if (count == 0)
        ThrowUnreadable(fileName, reader.errorString());
    auto list = std::make_unique<FrameList>();
    QImageReader frames(fileName);
    if (!ReadFrames(frames, 0, count - 1,
                    [&](const QImage& frame) { list->Add(ScaleToLed(frame, false)); }))
        ThrowUnreadable(fileName, frames.errorString());
    return list;
}

std::unique_ptr<TLedBitmap> ImageMaker::GetPicture(const QString& fileName) const
{
    return ScaleToLed(LoadPicture(fileName), false);
}

std::unique_ptr<ImageMaker::FrameList> ImageMaker::SplitPages(const QString& fileName,
                                                               bool yellowProxy) const
{
    const QImage picture = LoadPicture(fileName);
    auto list = std::make_unique<FrameList>();
    if (mWidth <= 0 || mHeight <= 0)
        return list;
    const int height = picture.height();
    const int count = height / mHeight + (height % mHeight > 0 ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        const int y = i * mHeight;
        const int sliceHeight = std::min(mHeight, height - y);
        QImage page = NewPage(mWidth, mHeight);
        {
            QPainter painter(&page);
            painter.drawImage(QPoint(0, 0), picture, QRect(0, y, picture.width(), sliceHeight));
        }
        list->Add(MapFrame(page, yellowProxy));
    }
    return list;
}

int ImageMaker::GetImageFrameCount(const QByteArray& image)
{
    QBuffer buffer;
    buffer.setData(image);
    QImageReader reader(&buffer);
    return CountFrames(reader);
}

std::unique_ptr<TLedBitmap> ImageMaker::GetImageFrame(const QByteArray& image, int n) const
{
    if (n < 1 || n > GetImageFrameCount(image))
        return nullptr;
    QBuffer buffer;
    buffer.setData(image);
    QImageReader reader(&buffer);
    std::unique_ptr<TLedBitmap> result;
    ReadFrames(reader, n - 1, n - 1,
               [&](const QImage& frame) { result = ScaleToLed(frame, false); });
    return result;
}

std::unique_ptr<ImageMaker::FrameList> ImageMaker::GetAllImageFrames(const QByteArray& image) const
{
    const int count = GetImageFrameCount(image);
    if (count == 0)
        return nullptr;
    QBuffer buffer;
    buffer.setData(image);
    QImageReader reader(&buffer);
    auto list = std::make_unique<FrameList>();
    ReadFrames(reader, 0, count - 1,
               [&](const QImage& frame) { list->Add(ScaleToLed(frame, false)); });
    if (list->IsEmpty())
        return nullptr;
    return list;
}
