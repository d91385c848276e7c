// Decoding through Qt's image readers (animated GIF frames come composed, as a viewer shows
// them), stretching with nearest-neighbour drawing, and mapping through the colour filter.
#include "render/makers/ImageMaker.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "core/helpers/CommonFunctions.h"
#include "core/language/TLanguageHandler.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The reader's own allocation limit stays as Qt sets it; beyond it, a picture whose header
// announces more pixels than the system ever loads is refused before anything is decoded.
bool AnnouncesTooManyPixels(QImageReader& reader)
{
    const QSize size = reader.size();
    return size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels;
}

// --- GIF frames as a viewer shows them -------------------------------------------------------
// Qt's GIF reader composes frames itself but puts a frame disposed "to background" back as the
// file's background colour; viewers clear it, so that what lay beneath shows (unlit on the
// LEDs). So each frame is decoded alone from a one-frame GIF made of the file's own blocks,
// and the frames are composed here by their disposal.

// Larger GIF files are left to Qt's own reader.
constexpr qint64 kMaxGifFileBytes = 256 * 1024 * 1024;
// The pixels of all of a GIF's frames together, each frame counted by its part on the logical
// screen (what decoding them costs): ten frames of the largest picture. A file announcing more
// is refused before any frame is decoded.
constexpr qint64 kMaxGifFramePixels = 10 * kMaxPicturePixels;

struct GifFrame
{
    QByteArray control; // the graphic control extension, or empty
    QByteArray image;   // descriptor, local colour table and image data
    QRect rect;
    int disposal = 0; // 2: clear to transparent afterwards, 3: put back what was under it
};

struct GifFile
{
    QByteArray screen; // header, logical screen descriptor and global colour table
    QSize size;
    std::vector<GifFrame> frames;
};

class GifCursor
{
public:
    explicit GifCursor(const QByteArray& data) : mData(data) {}
    bool Has(qsizetype n) const { return mPos + n <= mData.size(); }
    int Byte(qsizetype at) const { return uchar(mData[mPos + at]); }
    int Word(qsizetype at) const { return Byte(at) | (Byte(at + 1) << 8); }
    qsizetype Pos() const { return mPos; }
    void Skip(qsizetype n) { mPos += n; }
    // Skips a run of data sub-blocks up to its terminator; false when the data ends first.
    bool SkipSubBlocks()
    {
        while (Has(1)) {
            const int length = Byte(0);
            Skip(1);
            if (length == 0)
                return true;
            if (!Has(length))
                return false;
            Skip(length);
        }
        return false;
    }
    QByteArray Slice(qsizetype from) const { return mData.mid(from, mPos - from); }

private:
    const QByteArray& mData;
    qsizetype mPos = 0;
};

int ColourTableBytes(int flags)
{
    return (flags & 0x80) ? 3 * (1 << ((flags & 7) + 1)) : 0;
}

// The blocks of every whole frame; a file cut short keeps the frames before the cut.
std::optional<GifFile> ParseGif(const QByteArray& data)
{
    GifCursor in(data);
    if (!in.Has(13) || !data.startsWith("GIF8"))
        return std::nullopt;
    GifFile gif;
    gif.size = QSize(in.Word(6), in.Word(8));
    const int tableBytes = ColourTableBytes(in.Byte(10));
    if (!in.Has(13 + tableBytes))
        return std::nullopt;
    in.Skip(13 + tableBytes);
    gif.screen = data.left(in.Pos());
    gif.screen.replace(0, 6, "GIF89a"); // the control blocks need the later version
    QByteArray control;
    while (in.Has(1)) {
        const int block = in.Byte(0);
        if (block == 0x3B)
            break;
        const qsizetype start = in.Pos();
        if (block == 0x21) {
            if (!in.Has(2))
                break;
            const int label = in.Byte(1);
            in.Skip(2);
            if (!in.SkipSubBlocks())
                break;
            if (label == 0xF9)
                control = in.Slice(start);
        } else if (block == 0x2C) {
            if (!in.Has(10))
                break;
            GifFrame frame;
            frame.rect = QRect(in.Word(1), in.Word(3), in.Word(5), in.Word(7));
            const int localTable = ColourTableBytes(in.Byte(9));
            if (!in.Has(10 + localTable + 1))
                break;
            in.Skip(10 + localTable + 1); // and the LZW code size
            if (!in.SkipSubBlocks())
                break;
            frame.image = in.Slice(start);
            if (control.size() >= 4) {
                frame.disposal = (uchar(control[3]) >> 2) & 7;
                // Alone, the frame is drawn on a clear picture and never disposed.
                control[3] = char(uchar(control[3]) & ~0x1C);
            }
            frame.control = std::exchange(control, QByteArray());
            gif.frames.push_back(std::move(frame));
        } else {
            break; // not a GIF block: the rest of the file is not read
        }
    }
    return gif;
}

void PutWord(QByteArray& bytes, qsizetype at, int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// The part of a frame that lies on the file's logical screen: all of it that is ever shown.
QRect ShownPart(const GifFile& gif, const GifFrame& frame)
{
    return frame.rect & QRect(QPoint(0, 0), gif.size);
}

// Decodes the shown part of the frame alone: a one-frame GIF whose logical screen is that
// part, with the frame placed at its top left, so that decoding costs the pixels shown and not
// those the frame declares (a few bytes may declare 65535 x 65535) or the whole screen's. The
// reader walks the frame's rows at their declared width and drops what falls off its screen.
QImage DecodeGifFrame(const GifFile& gif, const GifFrame& frame, QSize shown)
{
    QByteArray screen = gif.screen;
    PutWord(screen, 6, shown.width());
    PutWord(screen, 8, shown.height());
    QByteArray descriptor = frame.image;
    PutWord(descriptor, 1, 0);
    PutWord(descriptor, 3, 0);
    QByteArray single = screen + frame.control + descriptor;
    single.append(char(0x3B));
    QBuffer buffer(&single);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QImage image = reader.read();
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// A GIF's frames composed one after the other by their disposal; the canvas shows the last
// frame drawn (before that frame's own disposal, which comes before the next one is drawn).
class GifComposer
{
public:
    explicit GifComposer(QSize size) : mCanvas(size, QImage::Format_ARGB32_Premultiplied)
    {
        if (!mCanvas.isNull())
            mCanvas.fill(Qt::transparent);
    }

    const QImage& Canvas() const { return mCanvas; }
    // The 0-based frame the canvas shows; -1 before the first.
    int Shown() const { return mShown; }

    // Disposes of the frame shown and draws the next; false when it cannot be decoded.
    bool DrawNext(const GifFile& gif)
    {
        if (mShown >= 0) {
            const GifFrame& shown = gif.frames[std::size_t(mShown)];
            if (shown.disposal == 2 || shown.disposal == 3) {
                QPainter painter(&mCanvas);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                if (shown.disposal == 2)
                    painter.fillRect(mArea, Qt::transparent);
                else
                    painter.drawImage(mArea.topLeft(), mUnder);
            }
        }
        const GifFrame& frame = gif.frames[std::size_t(mShown + 1)];
        // The canvas is the logical screen; a frame's top left is never before the canvas's.
        mArea = ShownPart(gif, frame);
        mUnder = frame.disposal == 3 ? mCanvas.copy(mArea) : QImage();
        if (!mArea.isEmpty()) {
            const QImage alone = DecodeGifFrame(gif, frame, mArea.size());
            if (alone.isNull())
                return false;
            QPainter painter(&mCanvas);
            painter.setClipRect(mArea);
            painter.drawImage(frame.rect.topLeft(), alone);
        }
        ++mShown;
        return true;
    }

private:
    QImage mCanvas;
    int mShown = -1;
    QRect mArea;   // the shown frame's part of the canvas
    QImage mUnder; // what lay under it, for disposal 3
};

// The source of a picture's frames: GIFs composed here, everything else by its reader. It
// keeps a GIF's composed canvas, so that asking for the frames one after the other in turn
// decodes each frame once.
class FrameSource
{
public:
    static FrameSource FromFile(const QString& fileName)
    {
        FrameSource source;
        source.mFileName = fileName;
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly) && file.peek(4) == "GIF8" &&
            file.size() <= kMaxGifFileBytes)
            source.mBytes = file.readAll();
        return source;
    }
    static FrameSource FromBytes(const QByteArray& bytes)
    {
        FrameSource source;
        source.mBytes = bytes;
        source.mInMemory = true;
        return source;
    }

    // 0 when the picture cannot be read.
    int Count()
    {
        const GifFile* gif = Gif();
        if (mRefused)
            return 0;
        if (gif)
            return int(gif->frames.size());
        auto reader = Reader();
        reader->setDecideFormatFromContent(true);
        if (!reader->canRead())
            return 0;
        // The count first: some readers (TIFF) answer 1 once the size has been asked.
        const int count = reader->imageCount();
        if (AnnouncesTooManyPixels(*reader))
            return 0;
        return count > 0 ? count : 1;
    }

    // Hands frames first..last (0-based) to `take`; false when none could be decoded.
    template <typename Take> bool Read(int first, int last, Take take)
    {
        const GifFile* gif = Gif();
        if (mRefused)
            return false;
        if (gif)
            return ReadGif(*gif, first, last, take);
        auto reader = Reader();
        reader->setDecideFormatFromContent(true);
        if (!reader->canRead())
            return false;
        reader->imageCount(); // before the size, as in Count
        if (AnnouncesTooManyPixels(*reader))
            return false;
        bool any = false;
        for (int i = 0; i <= last; ++i) {
            QImage frame = reader->read();
            if (frame.isNull())
                break;
            if (i >= first) {
                take(frame);
                any = true;
            }
            // Some readers move on by themselves after a frame, others (TIFF pages) are told.
            if (i < last && reader->currentImageNumber() <= i && !reader->jumpToNextImage())
                break;
        }
        return any;
    }

    QString Error() const { return mError; }

private:
    const GifFile* Gif()
    {
        if (!mGifParsed) {
            mGifParsed = true;
            if (mBytes.startsWith("GIF8")) {
                mGif = ParseGif(mBytes);
                if (mGif && (mGif->size.isEmpty() ||
                             qint64(mGif->size.width()) * mGif->size.height() > kMaxPicturePixels))
                    mGif.reset();
                if (mGif && mGif->frames.empty())
                    mGif.reset();
                if (mGif) {
                    qint64 pixels = 0;
                    for (const GifFrame& frame : mGif->frames) {
                        const QRect shown = ShownPart(*mGif, frame);
                        pixels += qint64(shown.width()) * shown.height();
                    }
                    if (pixels > kMaxGifFramePixels) {
                        mRefused = true;
                        mError = QStringLiteral("the GIF's %1 frames hold %2 pixels, more than %3")
                                     .arg(mGif->frames.size())
                                     .arg(pixels)
                                     .arg(kMaxGifFramePixels);
                        mGif.reset();
                    }
                }
            }
        }
        return mGif ? &*mGif : nullptr;
    }

    std::unique_ptr<QImageReader> Reader()
    {
        if (mInMemory) {
            mBuffer = std::make_unique<QBuffer>();
            mBuffer->setData(mBytes);
            mBuffer->open(QIODevice::ReadOnly);
            return std::make_unique<QImageReader>(mBuffer.get());
        }
        return std::make_unique<QImageReader>(mFileName);
    }

    template <typename Take> bool ReadGif(const GifFile& gif, int first, int last, Take take)
    {
        if (!mComposer || mComposer->Shown() > first)
            mComposer.emplace(gif.size);
        if (mComposer->Canvas().isNull())
            return false;
        bool any = false;
        const int end = std::min(last, int(gif.frames.size()) - 1);
        for (int i = first; i <= end; ++i) {
            while (mComposer->Shown() < i) {
                if (!mComposer->DrawNext(gif)) {
                    mError = QStringLiteral("frame %1 of the GIF cannot be decoded")
                                 .arg(mComposer->Shown() + 2);
                    mComposer.reset();
                    return any;
                }
            }
            take(mComposer->Canvas());
            any = true;
        }
        return any;
    }

    QString mFileName;
    QByteArray mBytes;
    bool mInMemory = false;
    bool mGifParsed = false;
    std::optional<GifFile> mGif;
    bool mRefused = false; // a GIF too large to decode: not handed to another reader either
    std::optional<GifComposer> mComposer;
    std::unique_ptr<QBuffer> mBuffer;
    QString mError;
};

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

// Maps a frame already of the maker's size with the filter's switch of this mapping on, in a
// copy of the filter made for this call.
std::unique_ptr<TLedBitmap> MapFrame(const TColorFilter& filter, const QImage& frame,
                                     bool yellowProxy)
{
    const TColorFilter mapping =
        yellowProxy ? filter.WithBlueAsYellow() : filter.WithHighThreshold();
    return std::make_unique<TLedBitmap>(mapping.FilterBitmap(frame, yellowProxy, false));
}

QImage NewPage(const TColorFilter& filter, int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(QColor::fromRgba(filter.BackgroundColor().Argb()));
    return page;
}

} // namespace

// The picture paged last, with its composed canvas: paging through a GIF frame by frame
// decodes each frame once. Copies of a maker share it.
struct ImageMaker::Paging
{
    std::mutex mutex;
    bool inMemory = false;
    QString fileName;
    qint64 size = -1;
    QDateTime modified;
    QByteArray bytes;
    std::unique_ptr<FrameSource> source;

    FrameSource& ForFile(const QString& name)
    {
        const QFileInfo info(name);
        if (!source || inMemory || fileName != name || size != info.size() ||
            modified != info.lastModified()) {
            source = std::make_unique<FrameSource>(FrameSource::FromFile(name));
            inMemory = false;
            fileName = name;
            size = info.size();
            modified = info.lastModified();
            bytes.clear();
        }
        return *source;
    }

    FrameSource& ForBytes(const QByteArray& image)
    {
        if (!source || !inMemory || bytes != image) {
            source = std::make_unique<FrameSource>(FrameSource::FromBytes(image));
            inMemory = true;
            fileName.clear();
            bytes = image;
        }
        return *source;
    }
};

ImageMaker::ImageMaker(int width, int height, TColorFilter filter)
    : mWidth(width), mHeight(height), mFilter(std::move(filter)),
      mPaging(std::make_shared<Paging>())
{}

std::unique_ptr<TLedBitmap> ImageMaker::ScaleToLed(const QImage& image, bool yellowProxy) const
{
    if (image.isNull() || mWidth <= 0 || mHeight <= 0)
        return nullptr;
    // Every pixel is composed over the background first, so transparency never lights an LED.
    QImage page = NewPage(mFilter, mWidth, mHeight);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawImage(QRect(0, 0, mWidth, mHeight), image, image.rect());
    }
    return MapFrame(mFilter, page, yellowProxy);
}

int ImageMaker::GetFrameCount(const QString& fileName) const
{
    return FrameSource::FromFile(fileName).Count();
}

std::unique_ptr<TLedBitmap> ImageMaker::GetFrame(const QString& fileName, int n) const
{
    if (n < 1)
        return nullptr;
    const std::lock_guard lock(mPaging->mutex);
    FrameSource& source = mPaging->ForFile(fileName);
    const int count = source.Count();
    if (count == 0)
        ThrowUnreadable(fileName, source.Error().isEmpty()
                                      ? QStringLiteral("no image reader could decode the file")
                                      : source.Error());
    if (n > count)
        return nullptr;
    std::unique_ptr<TLedBitmap> result;
    if (!source.Read(n - 1, n - 1, [&](const QImage& frame) { result = ScaleToLed(frame, false); }))
        ThrowUnreadable(fileName, source.Error());
    return result;
}

std::unique_ptr<ImageMaker::FrameList> ImageMaker::GetAllFrames(const QString& fileName) const
{
    FrameSource source = FrameSource::FromFile(fileName);
    const int count = source.Count();
    if (count == 0)
        ThrowUnreadable(fileName, source.Error().isEmpty()
                                      ? QStringLiteral("no image reader could decode the file")
                                      : source.Error());
    auto list = std::make_unique<FrameList>();
    if (!source.Read(0, count - 1,
                     [&](const QImage& frame) { list->Add(ScaleToLed(frame, false)); }))
        ThrowUnreadable(fileName, source.Error());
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
        QImage page = NewPage(mFilter, mWidth, mHeight);
        {
            QPainter painter(&page);
            painter.drawImage(QPoint(0, 0), picture, QRect(0, y, picture.width(), sliceHeight));
        }
        list->Add(MapFrame(mFilter, page, yellowProxy));
    }
    return list;
}

int ImageMaker::GetImageFrameCount(const QByteArray& image)
{
    return FrameSource::FromBytes(image).Count();
}

std::unique_ptr<TLedBitmap> ImageMaker::GetImageFrame(const QByteArray& image, int n) const
{
    const std::lock_guard lock(mPaging->mutex);
    FrameSource& source = mPaging->ForBytes(image);
    if (n < 1 || n > source.Count())
        return nullptr;
    std::unique_ptr<TLedBitmap> result;
    source.Read(n - 1, n - 1, [&](const QImage& frame) { result = ScaleToLed(frame, false); });
    return result;
}

std::unique_ptr<ImageMaker::FrameList> ImageMaker::GetAllImageFrames(const QByteArray& image) const
{
    FrameSource source = FrameSource::FromBytes(image);
    const int count = source.Count();
    if (count == 0)
        return nullptr;
    auto list = std::make_unique<FrameList>();
    source.Read(0, count - 1, [&](const QImage& frame) { list->Add(ScaleToLed(frame, false)); });
    if (list->IsEmpty())
        return nullptr;
    return list;
}
