// The analogue watch region (type 3): a dial with marks and three hands at the current time
// moved by the offset.
#pragma once

#include "model/regions/TTimerRegionInfo.h"
#include "render/makers/TWatchMaker.h"

// A width in pixels and a colour value.
struct TWidthColor
{
    qint32 Width = 0;
    quint32 Color = 255;

    bool operator==(const TWidthColor&) const = default;
};

class TWatchRegionInfo : public TTimerRegionInfo
{
public:
    TWatchRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight, int maxWidth,
                     const TRegionBaseInfo* copyFrom);
    ~TWatchRegionInfo() override;

    int Style() const { return mStyle; }
    // A changed style is an edit of the project: stored, OnModified, redrawn.
    void SetStyle(int style) { Change(mStyle, quint8(style)); }

    const TWidthColor& DrawHourTick() const { return mHourTick; }
    const TWidthColor& Draw369Tick() const { return m369Tick; }
    const TWidthColor& DrawMinuteTick() const { return mMinuteTick; }
    const TWidthColor& DrawHourHand() const { return mHourHand; }
    const TWidthColor& DrawMinuteHand() const { return mMinuteHand; }
    const TWidthColor& DrawSecondHand() const { return mSecondHand; }
    void SetDrawHourTick(int width, quint32 color) { Change(mHourTick, TWidthColor{width, color}); }
    void SetDraw369Tick(int width, quint32 color) { Change(m369Tick, TWidthColor{width, color}); }
    void SetDrawMinuteTick(int width, quint32 color)
    {
        Change(mMinuteTick, TWidthColor{width, color});
    }
    void SetDrawHourHand(int width, quint32 color) { Change(mHourHand, TWidthColor{width, color}); }
    void SetDrawMinuteHand(int width, quint32 color)
    {
        Change(mMinuteHand, TWidthColor{width, color});
    }
    void SetDrawSecondHand(int width, quint32 color)
    {
        Change(mSecondHand, TWidthColor{width, color});
    }

    // The dial's settings as the watch maker reads them.
    WatchSettings GetWatchSettings() const;
    // A watch maker for the region's content area (the region less its flash border), as the
    // dial's card data is built.
    TWatchMaker CreateWatchMaker() const
    {
        const QRect content = GetContentRect();
        return TWatchMaker(GetWatchSettings(), content.width(), content.height());
    }

    void DrawTo(QImage& target) override;
    std::unique_ptr<TRegionInfo> Clone() const override;
    void SaveTo(int regionParamsId) const override;
    void LoadFrom(int regionParamsId) override;

private:
    quint8 mStyle = 0;
    TWidthColor mHourTick{2, 255};
    TWidthColor m369Tick{2, 255};
    TWidthColor mMinuteTick{0, 255};
    TWidthColor mHourHand{1, 255};
    TWidthColor mMinuteHand{1, 255};
    TWidthColor mSecondHand{1, 255};
};
