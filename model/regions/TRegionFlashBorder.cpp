// The animated border of a region or a program's area, and its row.
#include "model/regions/TRegionFlashBorder.h"

#include "core/Exception.h"
#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/log/TLogHandler.h"
#include "model/regions/IRegionPreview.h"
#include "model/regions/StoredLimits.h"
#include "model/resources/ResourceHelper.h"
#include "model/resources/WaterBorderNames.h"

#include <climits>

namespace {
// Upper bound for a loaded speed; the lower bound passed with it is 1.
constexpr int kMaxSpeed = 255;
} // namespace

// A null preview can be attached later through `SetPreview`; until then only the fields and
// `OnChange` follow the setters.
TRegionFlashBorder::TRegionFlashBorder(IRegionPreview* preview) : mPreview(preview) {}

void TRegionFlashBorder::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

void TRegionFlashBorder::DoBorderChanged()
{
    if (mOnBorderChanged)
        mOnBorderChanged();
}

void TRegionFlashBorder::SetEnabled(bool value)
{
    if (value == mEnabled)
        return;
    mEnabled = value;
    // `OnBorderChanged` fires only when there is a control to show the change; `OnChange` fires in
    // both cases.
    if (mPreview) {
        mPreview->SetFlashBorderVisible(value);
        DoBorderChanged();
    }
    DoChange();
}

void TRegionFlashBorder::SetStyle(std::uint8_t value)
{
    // Without an equality check every call reloads the strip, which is why loading a row assigns
    // the family directly.
    mStyle = value;
    LoadPattern();
    ApplyPattern();
    DoChange();
}

void TRegionFlashBorder::SetStyleIndex(int index)
{
    if (index < 0)
        return;
    mStyleIndex = std::uint32_t(index);
    LoadPattern();
    ApplyPattern();
    DoChange();
}

void TRegionFlashBorder::SetSpeed(int value)
{
    if (value == mSpeed)
        return;
    mSpeed = value;
    // `OnChange` handlers run before the control receives the new speed.
    DoChange();
    if (mPreview)
        mPreview->SetBorderSpeed(value);
}

void TRegionFlashBorder::SetDirection(std::uint32_t value)
{
    if (value == mDirection)
        return;
    mDirection = value;
    DoChange();
    if (mPreview)
        mPreview->SetBorderMode(int(value));
}

int TRegionFlashBorder::GetWidth() const
{
    // An atomic read, so the draw thread can ask for the thickness without touching `mPattern`.
    return mPatternHeight.load();
}

void TRegionFlashBorder::LoadPattern()
{
    // The old strip is dropped first, so a failed lookup leaves no pattern and a thickness of 0
    // rather than the previous strip.
    mPattern.reset();
    // Indices beyond 0..60 (and so beyond int) name no strip.
    if (mStyleIndex <= std::uint32_t(INT_MAX))
        mPattern = ResourceHelper::GetBorderBitmap(mStyle, int(mStyleIndex));
    mPatternHeight.store(mPattern ? mPattern->height() : 0);
}

void TRegionFlashBorder::ApplyPattern()
{
    if (!mPreview)
        return;
    // Without a pattern an empty image is passed, so the control drops any strip it held.
    mPreview->SetFlashBorderBitmap(mPattern ? QImage(*mPattern) : QImage());
    DoBorderChanged();
}

void TRegionFlashBorder::SaveTo(int id) const
{
    // The unsigned index and direction go as 64-bit values, so any `std::uint32_t` keeps its value
    // in the row.
    dm.ExecSQL(
        QStringLiteral("insert into FlashBorderInfo (ID, Enabled, Style, StyleIndex, "
                       "Speed, Direction) values (?, ?, ?, ?, ?, ?)"),
        {id, mEnabled ? 1 : 0, int(mStyle), qint64(mStyleIndex), mSpeed, qint64(mDirection)});
}

void TRegionFlashBorder::LoadFrom(int id)
{
    // Reading happens into locals inside the try, and the setters run after it. A failed read
    // changes nothing and fires no event, while the setters' events fire only for a complete row.
    bool enabled = false;
    qint64 style = 0;
    qint64 styleIndex = 0;
    qint64 speed = 0;
    qint64 direction = 0;
    try {
        static const DbLookup row(QStringLiteral("FlashBorderInfo"),
                                  QStringLiteral("Enabled, Style, StyleIndex, Speed, Direction"));
        DbQuery query(dm.Connection(), row, id);
        if (!query.Next())
            return;
        enabled = query.Bool(QStringLiteral("Enabled"));
        style = query.Int64(QStringLiteral("Style"));
        styleIndex = query.Int64(QStringLiteral("StyleIndex"));
        speed = query.Int64(QStringLiteral("Speed"));
        direction = query.Int64(QStringLiteral("Direction"));
    } catch (const Exception& e) {
        Tdm::LogReadError(QStringLiteral("FlashBorderInfo"), id, e);
        return;
    }
    // Example: a stored direction of 9 is logged and becomes 1; -1 does the same.
    if (direction < 0 || direction > qint64(kMaxDirection)) {
        TLogHandler::Log(QStringLiteral("FlashBorderInfo %1: direction %2 replaced by %3")
                             .arg(id)
                             .arg(direction)
                             .arg(kDefaultDirection));
        direction = kDefaultDirection;
    }
    const QString table = QStringLiteral("FlashBorderInfo");
    // The family is a byte: any other stored value counts as flash colours, like 2.
    if (style < 0 || style > 255) {
        StoredLimits::LogReplaced(table, id, "Style", style, 2);
        style = 2;
    }
    // Both families have the same patterns; an index outside them is the first pattern. The
    // speed is a byte on the card.
    styleIndex = StoredLimits::Indexed(table, id, "StyleIndex", styleIndex,
                                       WaterBorder::kPatternCount, 0);
    speed = StoredLimits::Bounded(table, id, "Speed", speed, 1, kMaxSpeed);
    // Each setter here fires `OnChange` only for a changed value, except `SetStyleIndex`, which
    // always fires and also applies the strip to the control.
    SetEnabled(enabled);
    // The strip is loaded once, for family and index together.
    mStyle = std::uint8_t(style);
    SetStyleIndex(int(styleIndex));
    SetSpeed(speed);
    SetDirection(std::uint32_t(direction));
}
