// Turns picture files (BMP, JPEG, GIF, PNG, TIFF, WebP ...) into LED frames of one fixed size:
// frame counts, single frames of animated pictures, all frames, the whole picture, or a tall
// picture cut into region-high pages. Every frame it returns is already mapped to the screen's
// LED colours by the colour filter and belongs to the caller.
#pragma once

#include "core/color/TColorFilter.h"
#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedBitmap.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class ImageMaker
{
public:
    using FrameList = TAutoFreeList<TLedBitmap>;
    // Takes the frames of a picture one at a time, as each is made.
    using FrameTaker = std::function<void(std::unique_ptr<TLedBitmap> frame)>;

    // The most frames of a GIF that are read: the pages one region's content file can count,
    // each frame being one page. A GIF with more is refused before any frame is decoded.
    static constexpr int kMaxGifFrames = 0xFFFF;

    // Frames are mapped with `filter`, the filter of the screen they are made for.
    ImageMaker(int width, int height, TColorFilter filter);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // File forms. A file that cannot be decoded raises an Exception naming it (no frame of
    // background colour stands in for a picture that was never read); GetFrameCount answers 0.

    // Frames of an animated picture (time frames of a GIF, pages of a TIFF); 1 for a still one.
    int GetFrameCount(const QString& fileName) const;
    // Frame n (1-based), scaled and mapped; null when n is outside 1..frame count.
    std::unique_ptr<TLedBitmap> GetFrame(const QString& fileName, int n) const;
    // Every frame in order, scaled and mapped.
    std::unique_ptr<FrameList> GetAllFrames(const QString& fileName) const;
    // The same frames handed to `take` one by one as they are made, so that a long animation
    // is never held whole at the maker's size.
    void TakeAllFrames(const QString& fileName, const FrameTaker& take) const;
    // The picture (its first frame), scaled and mapped.
    std::unique_ptr<TLedBitmap> GetPicture(const QString& fileName) const;
    // The picture cut from the top into slices of Height rows, each drawn unscaled at the top
    // left of a Width x Height page on the background (wider parts are cut off) and mapped.
    // A picture of height 0 gives an empty list.
    std::unique_ptr<FrameList> SplitPages(const QString& fileName, bool yellowProxy) const;

    // Loaded forms: `image` holds the encoded bytes of a picture already in memory (a stock
    // library picture). Undecodable bytes give a frame count of 0 and no frames.
    static int GetImageFrameCount(const QByteArray& image);
    std::unique_ptr<TLedBitmap> GetImageFrame(const QByteArray& image, int n) const;
    std::unique_ptr<FrameList> GetAllImageFrames(const QByteArray& image) const;
    // The frames of GetAllImageFrames one by one; false (nothing taken) for undecodable bytes.
    bool TakeAllImageFrames(const QByteArray& image, const FrameTaker& take) const;

    // A new frame: the image stretched to Width x Height (nearest neighbour, aspect ratio not
    // kept) on the background colour and mapped. With yellowProxy the filter matches blue as
    // yellow, without it the raised threshold is on, each only for this call. Null for a null
    // image or a maker without size.
    std::unique_ptr<TLedBitmap> ScaleToLed(const QImage& image, bool yellowProxy) const;

private:
    struct Paging;

    int mWidth;
    int mHeight;
    TColorFilter mFilter;
    std::shared_ptr<Paging> mPaging;
};
