// The flash-text region (type 4): one line of plain text in one font, played with the dynamic
// text effect the display info's `Style` chooses.
#pragma once

#include "model/regions/TRegionInfo.h"
#include "render/effects/dynamic/DynamicTextEffectBase.h"

#include <QFont>
#include <QString>

class TFlashTextRegionInfo : public TRegionInfo
{
public:
    TFlashTextRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight, int maxWidth,
                         const TRegionBaseInfo* copyFrom);
    ~TFlashTextRegionInfo() override;

    bool KindReady() const { return mKindReady; }

    const QFont& Font() const { return mFont; }
    // The font's colour as a Windows colour value (red at creation).
    quint32 FontColor() const { return mFontColor; }
    // Copies the font and colour, fires OnModified and redraws every time.
    void SetFont(const QFont& font, quint32 color);
    const QString& Text() const { return mText; }
    // A different text is stored, fires OnModified and redraws; the same text changes nothing.
    void SetText(const QString& text);

    // What the effect is made from: the region's name, rectangle, border, font and text.
    DynamicTextParams TextParams() const;

    void Redraw() override;
    // Frame `CurrentPage` of the region's text effect; the effect's frame count becomes the
    // page count. Called on the player's draw thread too.
    std::unique_ptr<TLedBitmap> GetNextFrame() override;
    void UpdateContent(TEasyOleRichEdit* richEdit) override;
    std::unique_ptr<TRegionInfo> Clone() const override;
    void SaveTo(int regionParamsId) const override;
    void LoadFrom(int regionParamsId) override;

private:
    bool mKindReady = false;
    // Font, colour and text are guarded by mCacheLock: the player's thread reads them.
    QFont mFont;
    quint32 mFontColor = 255;
    QString mText;
};
