// The entry effect of a region and its row.
#include "model/regions/TRegionDisplayInfo.h"

#include "core/Exception.h"
#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "model/regions/StoredLimits.h"
#include "model/regions/TRegionInfo.h"
#include "render/effects/dynamic/DynamicEffectType.h"

#include <array>

namespace {

// Display modes 0..50 are their own effect codes.
constexpr std::array<int, TRegionDisplayInfo::kModeCount> kEffectCodes = [] {
    std::array<int, TRegionDisplayInfo::kModeCount> codes{};
    for (int i = 0; i < TRegionDisplayInfo::kModeCount; ++i)
        codes[std::size_t(i)] = i;
    return codes;
}();

} // namespace

TRegionDisplayInfo::TRegionDisplayInfo(TRegionInfo* owner) : mOwner(owner) {}

// The owner may be null. In that case this returns null and every getter falls back to the
// object's own fields. A picture owner whose current entry is null also falls back to them.
IRegionDisplayEntry* TRegionDisplayInfo::Entry() const
{
    if (!mOwner || mOwner->RegionType() != rtPicture)
        return nullptr;
    return mOwner->CurrentDisplayEntry();
}

void TRegionDisplayInfo::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

// Example: with a picture entry in mode 7 and an own field of 3, this returns 7.
int TRegionDisplayInfo::GetModeIndex() const
{
    const IRegionDisplayEntry* entry = Entry();
    return entry ? entry->DisplayModeIndex() : mModeIndex;
}

// The comparison goes through the redirected getter. A value equal to what the entry holds
// therefore fires nothing, even when the own field differs. While an entry exists, the own field
// is left as it was.
void TRegionDisplayInfo::SetModeIndex(int value)
{
    if (value == GetModeIndex())
        return;
    if (IRegionDisplayEntry* entry = Entry())
        entry->SetDisplayModeIndex(value);
    else
        mModeIndex = value;
    DoChange();
}

int TRegionDisplayInfo::GetSpeed() const
{
    const IRegionDisplayEntry* entry = Entry();
    return entry ? entry->DisplaySpeed() : mSpeed;
}

void TRegionDisplayInfo::SetSpeed(int value)
{
    if (value == GetSpeed())
        return;
    if (IRegionDisplayEntry* entry = Entry())
        entry->SetDisplaySpeed(value);
    else
        mSpeed = value;
    DoChange();
}

int TRegionDisplayInfo::GetDelay() const
{
    const IRegionDisplayEntry* entry = Entry();
    return entry ? entry->DisplayDelay() : mDelay;
}

void TRegionDisplayInfo::SetDelay(int value)
{
    if (value == GetDelay())
        return;
    if (IRegionDisplayEntry* entry = Entry())
        entry->SetDisplayDelay(value);
    else
        mDelay = value;
    DoChange();
}

void TRegionDisplayInfo::SetStyle(int value)
{
    if (value == mStyle)
        return;
    mStyle = value;
    DoChange();
}

void TRegionDisplayInfo::SetClearMode(int value)
{
    if (value == mClearMode)
        return;
    mClearMode = value;
    DoChange();
}

// The stored flag survives a change of region type. It is hidden, not cleared, while the owner is
// not a text region, and shows again once the owner is a text region.
bool TRegionDisplayInfo::GetContinuousLeft() const
{
    return mOwner && mOwner->RegionType() == rtText && mContinuousLeft;
}

// For a non-text or ownerless region the call is dropped and no event fires.
void TRegionDisplayInfo::SetContinuousLeft(bool value)
{
    if (!mOwner || mOwner->RegionType() != rtText || value == mContinuousLeft)
        return;
    mContinuousLeft = value;
    DoChange();
}

bool TRegionDisplayInfo::GetContinuousTop() const
{
    const IRegionDisplayEntry* entry = Entry();
    return entry && entry->ContinuousTop();
}

// Without a current picture entry there is nowhere to keep the flag, so the call does nothing.
void TRegionDisplayInfo::SetContinuousTop(bool value)
{
    IRegionDisplayEntry* entry = Entry();
    if (!entry || entry->ContinuousTop() == value)
        return;
    entry->SetContinuousTop(value);
    DoChange();
}

// The mode tests use the own field `mModeIndex`, not `GetModeIndex`. Example: own mode 5 with a
// current entry moving up gives 52. Own mode 3 in a text region with the left flag set gives 51.
// Own mode 60 gives 0.
int TRegionDisplayInfo::GetEffectCode() const
{
    if (mModeIndex == 3 && GetContinuousLeft())
        return kContinuousLeftCode;
    if (mModeIndex == 5 && GetContinuousTop())
        return kContinuousUpCode;
    // A stored mode outside the table plays the random effect.
    if (mModeIndex < 0 || mModeIndex >= kModeCount)
        return 0;
    return kEffectCodes[std::size_t(mModeIndex)];
}

// Example: code 51 or 52 gives 0 whatever the delay. Code 10 gives `GetDelay`, which for a picture
// region with an entry is the entry's delay.
int TRegionDisplayInfo::GetStayTime() const
{
    const int code = GetEffectCode();
    return code == kContinuousLeftCode || code == kContinuousUpCode ? 0 : GetDelay();
}

// Only the own fields go into the row, so values held by a picture entry are not saved here, and
// neither is the continuous-left flag.
void TRegionDisplayInfo::SaveTo(int id) const
{
    dm.ExecSQL(QStringLiteral("insert into RegionDisplayInfo (ID, ModeIndex, Style, ClearMode, "
                              "Speed, Delay) values (?, ?, ?, ?, ?, ?)"),
               {id, mModeIndex, mStyle, mClearMode, mSpeed, mDelay});
}

void TRegionDisplayInfo::LoadFrom(int id)
{
    try {
        // Built on the first call and shared by every instance afterwards.
        static const DbLookup row(QStringLiteral("RegionDisplayInfo"),
                                  QStringLiteral("ModeIndex, Style, ClearMode, Speed, Delay"));
        DbQuery query(dm.Connection(), row, id);
        if (!query.Next())
            return;
        const QString table = QStringLiteral("RegionDisplayInfo");
        // A mode outside the table is the random effect (0), which it played as before; the
        // frame delay and the stay time are bounded as the region panel bounds them.
        const int modeIndex = StoredLimits::Indexed(
            table, id, "ModeIndex", query.Int64(QStringLiteral("ModeIndex")), kModeCount, 0);
        const int style = StoredLimits::Indexed(table, id, "Style",
                                                query.Int64(QStringLiteral("Style")),
                                                kDynamicTextEffectTypeCount, 0);
        // The clear mode is taken as read, with no bounds.
        const int clearMode = query.Int(QStringLiteral("ClearMode"));
        const int speed = StoredLimits::Bounded(table, id, "Speed",
                                                query.Int64(QStringLiteral("Speed")), 1,
                                                StoredLimits::kMaxSpeed);
        const int delay = StoredLimits::Bounded(table, id, "Delay",
                                                query.Int64(QStringLiteral("Delay")), 0,
                                                StoredLimits::kMaxDelay);
        // Every value is read into a local before any field is assigned. A read that throws
        // partway therefore leaves the object unchanged rather than half loaded.
        mModeIndex = modeIndex;
        mStyle = style;
        mClearMode = clearMode;
        mSpeed = speed;
        mDelay = delay;
    } catch (const Exception& e) {
        Tdm::LogReadError(QStringLiteral("RegionDisplayInfo"), id, e);
    }
}
