// The common machinery of every matrix kind: a kind supplies its frames and its result's fields
// (Build); the base converts frames to words for the screen it was given, makes the flash
// border, the content rectangle inside it and the byte fields, and states the result's size.
#pragma once

#include "content/matrices/FrameConverter.h"
#include "content/matrices/IMatrix.h"
#include "content/matrices/MatrixBorder.h"
#include "core/color/TColorFilter.h"
#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedColor.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class MatrixBase : public IMatrix
{
public:
    // Border patterns come from the resource library's strips unless another source is set.
    MatrixBase();

    // Null for no source; otherwise the kind's Build, with the result's size stated.
    std::unique_ptr<BinaryMatrixInfo> Make(const MatrixSource& source, quint8 colorMode,
                                           const QRect& bounds) final;
    // Keeps the screen and takes its colour filter, which every frame of the next Make passes.
    void SetDisplayParams(const TMonitorInfo* monitor) override;

    const TMonitorInfo* Monitor() const { return mMonitor; }
    // The filter of the screen given last (the filter of no screen before one is given).
    const TColorFilter& ColorFilter() const { return mFilter; }
    // The colour the clock and dial kinds draw their faces on.
    TLedColor BackColor() const { return mBackColor; }
    void SetBackColor(TLedColor color) { mBackColor = color; }
    // Where border patterns come from; a border asked for without one is an error.
    void SetBorderImageSource(BorderImageSource source) { mBorderImages = std::move(source); }

    // The format of the words for the screen given last and a colour mode (1..3): grey levels,
    // gamma and the card model's order. Raises for "MB1" with 32 grey levels.
    FrameFormat GetFrameFormat(int colorMode) const;
    // One frame to one word list, for the screen given last.
    WordList ConvertFrame(const QImage& frame, TLedColor background, int colorMode);
    void ConvertFrame(const QImage& frame, TLedColor background, int colorMode, WordList& words);
    // A list of frames to a new list of word lists, one per frame, in order.
    std::unique_ptr<WordLists> ConvertFrames(const QList<QImage>& frames, TLedColor background,
                                             int colorMode);
    std::unique_ptr<WordLists> ConvertFrames(const QList<TLedBitmap>& frames,
                                             TLedColor background, int colorMode);
    std::unique_ptr<WordLists> ConvertFrames(const TAutoFreeList<TLedBitmap>& frames,
                                             TLedColor background, int colorMode);

    // The border's words and descriptor into the result. When enabled, the four pattern images
    // pass the screen's colour filter with its high threshold on and are converted against the
    // filter's background colour; a pattern wider or higher than 255 pixels is refused naming the
    // region. Disabled: a descriptor with width, height and flags 0 and no words.
    void MakeBorder(const FlashBorderSettings& border, BinaryMatrixInfo& result, int colorMode,
                    const QString& regionName);
    // The same from pattern images already fetched (four orientations).
    void MakeBorder(const FlashBorderSettings& border, const QList<TLedBitmap>& images,
                    BinaryMatrixInfo& result, int colorMode, const QString& regionName);
    // What every region's result carries: its rectangle (each value refused, naming the
    // region, when it does not fit the 16-bit field) and its flash border.
    void SetRegionFrame(BinaryMatrixInfo& result, const QRect& region,
                        const FlashBorderSettings& border, int colorMode,
                        const QString& regionName);
    // The region's content rectangle: b = the border's width when enabled, else 0; then
    // (X + b, Y + b, Width - 2b, Height - 2b).
    static QRect GetInnerRect(const QRect& region, const FlashBorderSettings& border);

    static qint64 WordsSize(const WordList* words) { return MatrixWords::Size(words); }
    static qint64 ListsSize(const WordLists* lists) { return MatrixWords::Size(lists); }

    // A value for a one-byte field of the card files: refused (naming the region and the
    // field) when outside 0..255.
    static quint8 ToByteField(int value, const QString& field, const QString& regionName);
    // A glyph cell's width and height as the byte fields of a clock's or a timer's glyph table,
    // each refused like ToByteField when it does not fit.
    static std::pair<quint8, quint8> GlyphCellBytes(int width, int height, const QString& regionName);
    // The stay byte of a page: the stay time x 5, clamped to 255 (51 s) and logged when longer.
    static quint8 StayByte(int delaySeconds, const QString& regionName);

protected:
    // The kind's result for a source that is present; null when the kind makes nothing of it.
    virtual std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                                    const QRect& bounds);

private:
    const FrameConverter& Converter(int colorMode);

    const TMonitorInfo* mMonitor = nullptr;
    TColorFilter mFilter;
    TLedColor mBackColor;
    BorderImageSource mBorderImages;
    std::optional<FrameConverter> mConverter;
};
