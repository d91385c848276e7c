// The common part of the regions that show the time: a font, an optional fixed text with its
// rectangle, and a signed offset added to the clock. Clock, watch and timing regions derive from
// it; they draw through DrawTo, on the preview's bitmap and, while the preview plays, on their
// own cached frame on the player's draw thread.
#pragma once

#include "model/regions/RegionFontRow.h"
#include "model/regions/TRegionInfo.h"
#include "model/regions/TimerRegionTexts.h"

#include <QDateTime>
#include <QFont>
#include <QMutexLocker>
#include <QString>
#include <QVariantList>

#include <functional>

class DbQuery;

// The rectangle of a fixed text, kept for the card (the preview does not use it).
struct TTextRect
{
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;

    bool operator==(const TTextRect&) const = default;
};

class TTimerRegionInfo : public TRegionInfo
{
public:
    TTimerRegionInfo(std::uint8_t regionType, std::unique_ptr<IRegionPreview> preview,
                     int maxHeight, int maxWidth, const TRegionBaseInfo* copyFrom);

    // True once the kind's constructor has finished; drawing does nothing before.
    bool KindReady() const { return mKindReady; }

    const QFont& Font() const { return mFont; }
    quint32 FontColor() const { return mFontColor; }
    // The font's attributes and colour become the region's; fires OnModified and redraws every
    // time.
    void SetFont(const QFont& font, quint32 color);

    const QString& Text() const { return mText; }
    void SetText(const QString& text);
    bool EnabledText() const { return mEnabledText; }
    void SetEnabledText(bool enabled);
    const TTextRect& TextRect() const { return mTextRect; }
    void SetTextRect(const TTextRect& rect);

    const TTimeDelt& TimeDelt() const { return mTimeDelt; }
    void SetTimeDeltSign(bool plus);
    void SetTimeDeltHour(int hours);
    void SetTimeDeltMinute(int minutes);

    // The program's current time moved by the whole offset (seconds included).
    QDateTime GetAdjustedNow() const;

    // Drawing of the three kinds: DrawTo on the preview's bitmap, then a repaint.
    void Redraw() override;
    void UpdateContent(TEasyOleRichEdit* richEdit) override;
    // A new frame of the content area drawn through DrawTo (safe on the player's thread).
    std::unique_ptr<TLedBitmap> MakeFrameBitmap() override;
    std::unique_ptr<TLedBitmap> GetNextFrame() override;

    // The row of a kind: the font row with the common columns (fixed text switch, its
    // rectangle, the offset), then the kind's own `kindColumns`. Each kind builds it once.
    static RegionFontRow TimerRow(const QString& table, const QStringList& kindColumns);

protected:
    // Called last by each kind's constructor.
    void FinishConstruction();

    // Writes the RegionParams rows and the kind's row: the font, the common values, then the
    // kind's own `values` in the order of its columns.
    void SaveTimerRow(int regionParamsId, const RegionFontRow& row,
                      const QVariantList& values) const;
    // Reads RegionParams and the kind's row, the common columns onto the region and the kind's
    // own columns through `readOwn`; false when the row is missing or unreadable.
    bool LoadTimerRow(int regionParamsId, const RegionFontRow& row,
                      const std::function<void(const DbQuery&)>& readOwn);

    // Stores a changed value, fires OnModified and redraws; nothing when unchanged. The value
    // is stored under the cache lock, which the player's thread holds while it draws a frame.
    template <typename T> void Change(T& field, const T& value)
    {
        if (field == value)
            return;
        {
            QMutexLocker locker(&mCacheLock);
            field = value;
        }
        DoModified();
        Redraw();
    }

private:
    bool mKindReady = false;
    QFont mFont;
    quint32 mFontColor = 255;
    QString mText;
    bool mEnabledText = false;
    TTextRect mTextRect;
    TTimeDelt mTimeDelt;
};
