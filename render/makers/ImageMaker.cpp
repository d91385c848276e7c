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

#include <cstring>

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
// The pixels of all of a GIF's frames together, each frame counted by what decoding it costs:
// its rows down to the last one on the logical screen (an interlaced one's in its data's
// order), each at the width the frame declares, since the reader walks every pixel of a row
// whether it lies on the screen or not: ten frames of the largest picture. A file announcing
// more is refused by name before any frame is decoded, so that making a picture's frames takes
// no longer than making ten of the largest pictures, whatever its frames declare.
constexpr qint64 kMaxGifFramePixels = 10 * kMaxPicturePixels;
constexpr int kMaxGifFrames = ImageMaker::kMaxGifFrames;

struct GifFrame
{
    QByteArray control; // the graphic control extension, or empty
    QByteArray image;   // descriptor, local colour table and image data
    QRect rect;
    int disposal = 0; // 2: clear to transparent afterwards, 3: put back what was under it
    bool interlaced = false;
    qsizetype dataAt = 0; // in `image`: the LZW code size, then the data sub-blocks
};

struct GifFile
{
    QByteArray screen; // header, logical screen descriptor and global colour table
    QSize size;
    std::vector<GifFrame> frames;
    bool tooManyFrames = false; // more than kMaxGifFrames: the rest is not read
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
            if (gif.frames.size() >= std::size_t(kMaxGifFrames)) {
                gif.tooManyFrames = true;
                break;
            }
            frame.rect = QRect(in.Word(1), in.Word(3), in.Word(5), in.Word(7));
            frame.interlaced = (in.Byte(9) & 0x40) != 0;
            const int localTable = ColourTableBytes(in.Byte(9));
            frame.dataAt = 10 + localTable;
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

// An interlaced frame's data gives every 8th row from 0, every 8th from 4, every 4th from 2,
// then every 2nd from 1.
constexpr int kInterlacePasses[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// The row of an interlaced frame `height` rows high that its data gives as row `index`.
int InterlacedRow(int index, int height)
{
    for (const auto& pass : kInterlacePasses) {
        const int rows = height > pass[0] ? (height - pass[0] + pass[1] - 1) / pass[1] : 0;
        if (index < rows)
            return pass[0] + index * pass[1];
        index -= rows;
    }
    return height;
}

// The rows of the frame's data that must be decoded for its first `shownRows` rows: up to the
// last one of them in the data's order.
int RowsToDecode(const GifFrame& frame, int shownRows)
{
    if (!frame.interlaced)
        return shownRows;
    const int height = frame.rect.height();
    int before = 0; // rows of the passes before
    int rows = 0;
    for (const auto& pass : kInterlacePasses) {
        const int shown = shownRows > pass[0] ? (shownRows - pass[0] + pass[1] - 1) / pass[1] : 0;
        if (shown > 0)
            rows = before + shown;
        before += height > pass[0] ? (height - pass[0] + pass[1] - 1) / pass[1] : 0;
    }
    return rows;
}

// The bits of a run of data sub-blocks, least significant first, as LZW codes are packed.
class SubBlockBits
{
public:
    SubBlockBits(const QByteArray& bytes, qsizetype at) : mBytes(bytes), mAt(at) {}

    // False once the run ends.
    bool Read(int bits, int& code)
    {
        while (mCount < bits) {
            if (mLeft == 0) {
                if (mEnded || mAt >= mBytes.size() || uchar(mBytes[mAt]) == 0) {
                    mEnded = true;
                    return false;
                }
                mLeft = uchar(mBytes[mAt++]);
            }
            if (mAt >= mBytes.size()) {
                mEnded = true;
                return false;
            }
            mBuffer |= quint32(uchar(mBytes[mAt++])) << mCount;
            mCount += 8;
            --mLeft;
            ++mTaken;
        }
        code = int(mBuffer & ((1u << bits) - 1));
        mBuffer >>= bits;
        mCount -= bits;
        return true;
    }
    // Data bytes read so far (lengths not counted).
    qint64 Taken() const { return mTaken; }

private:
    const QByteArray& mBytes;
    qsizetype mAt;
    int mLeft = 0;
    quint32 mBuffer = 0;
    int mCount = 0;
    qint64 mTaken = 0;
    bool mEnded = false;
};

// The data bytes of the frame that give its first `pixels` pixels: up to the code that completes
// them, the end code or a code no decoder takes; -1 when the data ends first (all of it is
// needed). Nothing is decoded: only the length of each code's string is followed, so that data
// far beyond what the pixels need (a few pixels followed by megabytes of codes) is never handed
// to the reader, which spends its time on every byte. Every code is followed, whatever its
// kind: an encoder may put clear codes anywhere, any number of them in a row, so the count of
// codes says nothing of the pixels they give. Each code takes at least two bits of the data,
// so the walk costs the data's length.
qint64 LzwBytesFor(const GifFrame& frame, qint64 pixels)
{
    const int minimum = uchar(frame.image[frame.dataAt]);
    if (minimum < 1 || minimum > 11)
        return -1; // left to the reader, which refuses it
    const int clear = 1 << minimum;
    const int end = clear + 1;
    std::vector<qint32> lengths(4096, 1);
    SubBlockBits bits(frame.image, frame.dataAt + 1);
    int size = minimum + 1;
    int next = clear + 2;
    int previous = -1;
    qint64 given = 0;
    int code = 0;
    while (given < pixels) {
        if (!bits.Read(size, code))
            return -1;
        if (code == clear) {
            size = minimum + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        qint64 length = 0;
        if (code < clear)
            length = 1;
        else if (code > end && code < next)
            length = lengths[std::size_t(code)];
        else if (code == next && previous >= 0)
            length = lengths[std::size_t(previous)] + 1;
        else
            break; // not a code of the table: decoders stop here
        if (previous >= 0 && next < 4096) {
            lengths[std::size_t(next)] = lengths[std::size_t(previous)] + 1;
            ++next;
            if (next == (1 << size) && size < 12)
                ++size;
        }
        previous = code;
        given += length;
    }
    return bits.Taken();
}

// The frame's image blocks for decoding its first `rows` rows of data in the data's order (the
// interlace flag cleared) at the top left: the data cut after the code that gives the last of
// their pixels.
QByteArray RowsOfFrame(const GifFrame& frame, int rows)
{
    QByteArray image = frame.image.left(frame.dataAt + 1);
    PutWord(image, 1, 0);
    PutWord(image, 3, 0);
    PutWord(image, 7, rows);
    image[9] = char(uchar(image[9]) & ~0x40);
    const qint64 keep = LzwBytesFor(frame, qint64(frame.rect.width()) * rows);
    if (keep < 0) {
        image.append(frame.image.mid(frame.dataAt + 1));
        return image;
    }
    // The first `keep` data bytes again in sub-blocks, then the terminator.
    QByteArray data;
    data.reserve(qsizetype(keep));
    for (qsizetype at = frame.dataAt + 1; at < frame.image.size() && data.size() < keep;) {
        const int length = uchar(frame.image[at]);
        if (length == 0)
            break;
        data.append(frame.image.mid(at + 1, std::min<qsizetype>(length, keep - data.size())));
        at += 1 + length;
    }
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        image.append(char(block.size())).append(block);
    }
    image.append(char(0));
    return image;
}

// Decodes the shown part of the frame alone: a one-frame GIF whose logical screen is that
// part, with the frame placed at its top left, so that decoding costs the pixels shown and not
// those the frame declares (a few bytes may declare 65535 x 65535) or the whole screen's. The
// reader walks the frame's rows at their declared width and drops what falls off its screen.
// An interlaced frame's rows lie in its data in pass order: they are decoded as they come, up
// to the last shown one, and put in their places here (a reader given a screen shorter than
// the frame ends the passes at the screen's bottom and shows the wrong rows).
QImage DecodeGifFrame(const GifFile& gif, const GifFrame& frame, QSize shown)
{
    const int rows = RowsToDecode(frame, shown.height());
    QByteArray screen = gif.screen;
    PutWord(screen, 6, shown.width());
    PutWord(screen, 8, rows);
    QByteArray single = screen + frame.control + RowsOfFrame(frame, rows);
    single.append(char(0x3B));
    QBuffer buffer(&single);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QImage image = reader.read();
    if (image.isNull())
        return image;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (!frame.interlaced)
        return image;
    QImage placed(shown, QImage::Format_ARGB32_Premultiplied);
    placed.fill(Qt::transparent);
    const std::size_t rowBytes = std::size_t(shown.width()) * 4;
    for (int i = 0; i < rows && i < image.height(); ++i) {
        const int row = InterlacedRow(i, frame.rect.height());
        if (row < shown.height())
            std::memcpy(placed.scanLine(row), image.constScanLine(i), rowBytes);
    }
    return placed;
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
        if (mRefusal != Refusal::None)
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
        if (mRefusal != Refusal::None)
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

    // Why a GIF too large to decode was refused.
    enum class Refusal
    {
        None,
        TooManyFrames,
        TooManyPixels,
    };

    QString Error() const { return mError; }
    Refusal Refused() const { return mRefusal; }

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
                        if (!shown.isEmpty())
                            pixels +=
                                qint64(frame.rect.width()) * RowsToDecode(frame, shown.height());
                    }
                    if (mGif->tooManyFrames) {
                        mRefusal = Refusal::TooManyFrames;
                        mError = QStringLiteral("the GIF has more than %1 frames").arg(kMaxGifFrames);
                        mGif.reset();
                    } else if (pixels > kMaxGifFramePixels) {
                        mRefusal = Refusal::TooManyPixels;
                        mError = QStringLiteral("decoding the GIF's %1 frames takes %2 pixels, "
                                                "more than %3")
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
    // A GIF too large to decode: not handed to another reader either.
    Refusal mRefusal = Refusal::None;
    std::optional<GifComposer> mComposer;
    std::unique_ptr<QBuffer> mBuffer;
    QString mError;
};

[[noreturn]] void ThrowTooManyFrames(const QString& fileName, const QString& detail)
{
    throw Exception(TLanguageHandler::Current().GetMessageFmt(
                        QStringLiteral("PictureTooManyFrames"),
                        QString::fromUtf8("GIF 动画 %s 的帧数超过 %d，不予读取。"),
                        {fileName, ImageMaker::kMaxGifFrames}),
                    detail);
}

[[noreturn]] void ThrowUnreadable(const QString& fileName, const QString& detail)
{
    throw Exception(TLanguageHandler::Current().GetMessageFmt(
                        QStringLiteral("PictureLoadFail"),
                        QString::fromUtf8("无法读取图片文件 %s。"), {fileName}),
                    detail);
}

[[noreturn]] void ThrowTooManyPixels(const QString& fileName, const QString& detail)
{
    throw Exception(TLanguageHandler::Current().GetMessageFmt(
                        QStringLiteral("PictureTooManyPixels"),
                        QString::fromUtf8("GIF 动画 %s 的各帧要解码的像素超过 %d 个，不予读取。"),
                        {fileName, int(kMaxGifFramePixels)}),
                    detail);
}

// A picture that gave no frame count: refused or unreadable.
[[noreturn]] void ThrowNoFrames(const QString& fileName, const FrameSource& source)
{
    if (source.Refused() == FrameSource::Refusal::TooManyFrames)
        ThrowTooManyFrames(fileName, source.Error());
    if (source.Refused() == FrameSource::Refusal::TooManyPixels)
        ThrowTooManyPixels(fileName, source.Error());
    ThrowUnreadable(fileName, source.Error().isEmpty()
                                  ? QStringLiteral("no image reader could decode the file")
                                  : source.Error());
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
        ThrowNoFrames(fileName, source);
    if (n > count)
        return nullptr;
    std::unique_ptr<TLedBitmap> result;
    if (!source.Read(n - 1, n - 1, [&](const QImage& frame) { result = ScaleToLed(frame, false); }))
        ThrowUnreadable(fileName, source.Error());
    return result;
}

std::unique_ptr<ImageMaker::FrameList> ImageMaker::GetAllFrames(const QString& fileName) const
{
    auto list = std::make_unique<FrameList>();
    TakeAllFrames(fileName, [&](std::unique_ptr<TLedBitmap> frame) { list->Add(std::move(frame)); });
    return list;
}

void ImageMaker::TakeAllFrames(const QString& fileName, const FrameTaker& take) const
{
    FrameSource source = FrameSource::FromFile(fileName);
    const int count = source.Count();
    if (count == 0)
        ThrowNoFrames(fileName, source);
    if (!source.Read(0, count - 1, [&](const QImage& frame) { take(ScaleToLed(frame, false)); }))
        ThrowUnreadable(fileName, source.Error());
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
    auto list = std::make_unique<FrameList>();
    if (!TakeAllImageFrames(image,
                            [&](std::unique_ptr<TLedBitmap> frame) { list->Add(std::move(frame)); }))
        return nullptr;
    return list;
}

bool ImageMaker::TakeAllImageFrames(const QByteArray& image, const FrameTaker& take) const
{
    FrameSource source = FrameSource::FromBytes(image);
    const int count = source.Count();
    if (count == 0)
        return false;
    return source.Read(0, count - 1, [&](const QImage& frame) { take(ScaleToLed(frame, false)); });
}
