// The text region (type 0): a rich-text document laid out by a single-line rich-text maker into
// slices of the content rectangle. It plays slice by slice with the region's entry effect or,
// with `ContinuousLeft`, as one endless strip moving left.
#pragma once

#include "model/regions/TRegionInfo.h"
#include "model/regions/TRtfInfo.h"
#include "model/regions/TTextFrameStrip.h"

#include <QString>

#include <memory>

class RtfMaker;

class TTextRegionInfo : public TRegionInfo
{
public:
    TTextRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight, int maxWidth,
                    const TRegionBaseInfo* copyFrom);
    ~TTextRegionInfo() override;

    bool TextReady() const { return mTextReady; }

    const QString& Rtf() const { return mRtf; }
    // A different text fires OnModified; the text is stored (as the plain text too) and laid out.
    void SetRtf(const QString& rtf);
    const QString& PlainText() const { return mPlainText; }
    TRtfInfo* RtfInfo() const { return mRtfInfo.get(); }
    bool ContinuousLeft() const;
    // A change fires OnModified; the layout stays.
    void SetContinuousLeft(bool value);

    // True when the text lays out to nothing visible in the content rectangle.
    bool IsEmpty() const;

    // Made when first needed: a region that is never shown lays nothing out.
    RtfMaker& Maker() const;
    // The number of preview frames once built (0 before).
    int FrameCount() const;

    void SetPage(int page) override;
    void Redraw() override;
    // A copy of the next preview frame. The frames are built on the UI thread; the player's
    // thread only cuts them from the strip (a black frame while none is built).
    std::unique_ptr<TLedBitmap> GetNextFrame() override;
    // Takes the editor's text (when given) and lays it out; a hidden region on the canvas is
    // laid out when it is shown again.
    void UpdateContent(TEasyOleRichEdit* richEdit) override;
    std::unique_ptr<TRegionInfo> Clone() const override;
    void SaveTo(int regionParamsId) const override;
    void LoadFrom(int regionParamsId) override;

private:
    bool JoinsLeft() const;
    // Renders the slices into a new strip (UI thread).
    void BuildStrip(TTextFrameStrip& strip) const;

    bool mTextReady = false;
    mutable std::unique_ptr<RtfMaker> mMaker;
    QString mRtf;
    QString mPlainText;
    std::unique_ptr<TRtfInfo> mRtfInfo;
    // Guarded by mCacheLock: the player's thread reads it.
    TTextFrameStrip mStrip;
};
