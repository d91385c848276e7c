// A region's name, position and size on the screen, kept inside the region's bounds by the
// setters, and its `RegionBaseInfo` row.
#pragma once

#include "core/settings/ChangeHandler.h"

#include <QString>

class TRegionInfo;

class TRegionBaseInfo
{
public:
    // `owner` may be null for a free-standing copy source; its setters then store unchecked.
    explicit TRegionBaseInfo(TRegionInfo* owner);
    TRegionBaseInfo(const TRegionBaseInfo&) = delete;
    TRegionBaseInfo& operator=(const TRegionBaseInfo&) = delete;

    TRegionInfo* Owner() const { return mOwner; }

    const QString& Name() const { return mName; }
    // Stores a different name and fires `OnChange`.
    void SetName(const QString& name);
    int X() const { return mX; }
    int Y() const { return mY; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // A position that would leave the owner's bounds puts the region against the edge it
    // passed and fires the owner's `OnPositionChanged`; any other change fires `OnChange`.
    // The owner's preview control follows at `Zoom` times the value.
    void SetX(int value);
    void SetY(int value);
    // The size is stored (`OnChange`), then cut where it would pass the bounds' right or bottom
    // edge, which fires the owner's `OnPositionChanged`.
    void SetWidth(int value);
    void SetHeight(int value);
    // Stores the rectangle as it is, without the bounds, events or the control: a copy that is
    // built, not shown, keeps the place its original has on the screen.
    void PlaceAs(const TRegionBaseInfo& original);

    const TChangeHandler& OnChange() const { return mOnChange; }
    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }

    // Inserts the row under `id`; raises EDatabaseError.
    void SaveTo(int id) const;
    // Reads the row: the name, then the position and size through the clipping setters. A
    // missing or unreadable row leaves the values (and is logged).
    void LoadFrom(int id);

private:
    void DoChange();
    void SetPosition(int value, bool horizontal);
    void SetExtent(int value, bool horizontal);

    TRegionInfo* mOwner;
    QString mName;
    int mX = -1;
    int mY = -1;
    int mWidth = -1;
    int mHeight = -1;
    TChangeHandler mOnChange;
};
