// A region's name, position and size with the clipping of the region's bounds, and its row.
#include "model/regions/TRegionBaseInfo.h"

#include "core/Exception.h"
#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "model/regions/StoredLimits.h"
#include "model/regions/TRegionInfo.h"

// The owner may be null. Then every setter stores the value unclamped, with no notification and no
// preview update.
TRegionBaseInfo::TRegionBaseInfo(TRegionInfo* owner) : mOwner(owner) {}

void TRegionBaseInfo::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

void TRegionBaseInfo::SetName(const QString& name)
{
    // An unchanged name fires nothing.
    if (name == mName)
        return;
    mName = name;
    DoChange();
}

void TRegionBaseInfo::SetPosition(int value, bool horizontal)
{
    int& position = horizontal ? mX : mY;
    const int extent = horizontal ? mWidth : mHeight;
    if (!mOwner) {
        position = value;
        return;
    }
    // A value equal to the current one changes nothing and does not move the preview.
    if (value == position)
        return;
    const TRegionBounds& bounds = mOwner->Bounds();
    const qint64 low = horizontal ? bounds.Left : bounds.Top;
    const qint64 high = horizontal ? bounds.Right : bounds.Bottom;
    // 64-bit edges: a stored size may be anything.
    if (value < low || qint64(value) + extent - 1 > high) {
        position = int(value < low ? low : high - extent + 1);
        mOwner->DoPositionChanged();
    } else {
        position = value;
        DoChange();
    }
    if (IRegionPreview* preview = mOwner->Preview()) {
        // The preview is placed at position times zoom, multiplied in 64 bits.
        const int screen = int(qint64(position) * mOwner->Zoom());
        horizontal ? preview->SetLeft(screen) : preview->SetTop(screen);
    }
}

void TRegionBaseInfo::SetExtent(int value, bool horizontal)
{
    int& extent = horizontal ? mWidth : mHeight;
    if (!mOwner) {
        extent = value;
        return;
    }
    if (value == extent)
        return;
    extent = value;
    DoChange();
    const TRegionBounds& bounds = mOwner->Bounds();
    const qint64 position = horizontal ? mX : mY;
    const qint64 high = horizontal ? bounds.Right : bounds.Bottom;
    // The extent is cut at the right or bottom edge. At x 100 with right edge 127, a width of 40
    // becomes 28.
    const bool cut = position + value - 1 > high;
    if (cut)
        extent = int(high - position + 1);
    if (IRegionPreview* preview = mOwner->Preview()) {
        const int screen = int(qint64(extent) * mOwner->Zoom());
        horizontal ? preview->SetWidth(screen) : preview->SetHeight(screen);
    }
    if (cut)
        mOwner->DoPositionChanged();
}

void TRegionBaseInfo::SetX(int value)
{
    SetPosition(value, true);
}

void TRegionBaseInfo::SetY(int value)
{
    SetPosition(value, false);
}

void TRegionBaseInfo::SetWidth(int value)
{
    SetExtent(value, true);
}

void TRegionBaseInfo::SetHeight(int value)
{
    SetExtent(value, false);
}

void TRegionBaseInfo::PlaceAs(const TRegionBaseInfo& original)
{
    // Geometry is copied field by field, bypassing clamping, notifications and the preview.
    mX = original.mX;
    mY = original.mY;
    mWidth = original.mWidth;
    mHeight = original.mHeight;
}

void TRegionBaseInfo::SaveTo(int id) const
{
    dm.ExecSQL(QStringLiteral("insert into RegionBaseInfo (ID, Name, X, Y, Width, Height) "
                              "values (?, ?, ?, ?, ?, ?)"),
               {id, mName, mX, mY, mWidth, mHeight});
}

void TRegionBaseInfo::LoadFrom(int id)
{
    QString name;
    qint64 x = 0;
    qint64 y = 0;
    qint64 width = 0;
    qint64 height = 0;
    try {
        static const DbLookup row(QStringLiteral("RegionBaseInfo"),
                                  QStringLiteral("Name, X, Y, Width, Height"));
        DbQuery query(dm.Connection(), row, id);
        // A missing row leaves every field unchanged.
        if (!query.Next())
            return;
        name = query.Text(QStringLiteral("Name"));
        x = query.Int64(QStringLiteral("X"));
        y = query.Int64(QStringLiteral("Y"));
        width = query.Int64(QStringLiteral("Width"));
        height = query.Int64(QStringLiteral("Height"));
    } catch (const Exception& e) {
        Tdm::LogReadError(QStringLiteral("RegionBaseInfo"), id, e);
        return;
    }
    // A region lies inside its screen, which is never larger than the screen dialog allows.
    const QString table = QStringLiteral("RegionBaseInfo");
    using StoredLimits::kMaxSide;
    x = StoredLimits::Bounded(table, id, "X", x, 0, kMaxSide - 1);
    y = StoredLimits::Bounded(table, id, "Y", y, 0, kMaxSide - 1);
    width = StoredLimits::Bounded(table, id, "Width", width, 1, kMaxSide);
    height = StoredLimits::Bounded(table, id, "Height", height, 1, kMaxSide);
    // The name is set without DoChange.
    mName = name;
    // Positions go first and are clamped against the extents held before loading. The loaded
    // extents are then cut against the new positions.
    SetX(int(x));
    SetY(int(y));
    SetWidth(int(width));
    SetHeight(int(height));
}
