// The base of a program's dynamic background: a simulation fills one slot per moving element
// (its start position, first icon and one locus per step), and the base turns the slots into the
// card's elements. Pictures are cached by shape size, so one icon serves every shape of a size.
#pragma once

#include "render/effects/dynamic/DynamicEffect.h"

#include <QPainterPath>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// One moving element of a background while it is simulated.
class ElementInitialInfo
{
public:
    int IconIndex = 0;
    int X = 0;
    int Y = 0;
    // Where the element is on the card after its loci so far.
    int LastX = 0;
    int LastY = 0;
    LocusList Loci;
};

// What a background is made from: the program's name (for messages and the log), the screen
// rectangle the background covers, and optionally the seed of its draws (otherwise
// EffectRandom::NewSeed gives one when the simulation starts).
struct DynamicBackgroundParams
{
    QString ProgramName;
    TLedRect Area;
    std::optional<quint64> Seed;
};

class DynamicBackgroundEffectBase : public DynamicEffect
{
public:
    explicit DynamicBackgroundEffectBase(const DynamicBackgroundParams& params);

    const QString& OwnerName() const { return mOwnerName; }
    const TLedRect& Area() const { return mArea; }
    int Width() const { return mArea.Width; }
    int Height() const { return mArea.Height; }

    int SlotCount() const { return mSlotCount; }
    int Budget() const { return mBudget; }
    int Multiplier() const { return mMultiplier; }
    int SpawnCount() const { return mSpawnCount; }
    bool FrameCountSet() const { return mFrameCountSet; }
    bool UseInfoIcon() const { return mUseInfoIcon; }
    // Moves that did not fit a locus byte and were carried into later steps.
    int ClampedMoves() const { return mClampedMoves; }

    // Raises "NotImplemented": a background has no still picture.
    std::unique_ptr<TLedBitmap> GetBitmap() override;
    // A W x H frame on the background colour with a red 8 x 8 square at (frame, 0); the count
    // is W - 1.
    std::unique_ptr<TLedBitmap> GetFrameBitmap(int frame, int& frameCount) override;
    // Runs the simulation once (seeding its draws) and turns the slots into elements.
    void MakeBinary() override;

    // The picture becomes an icon; its index.
    int AddIcon(std::unique_ptr<TLedBitmap> picture)
    {
        return DynamicEffect::AddIcon(std::move(picture));
    }
    // An 8 x 8 icon of the background colour (for shapes of size 0).
    int AddDefaultIcon();
    // 0..range-1 from this simulation's generator.
    int Random(int range);

    // The slots of the simulation; a slot left empty yields no element.
    std::vector<std::unique_ptr<ElementInitialInfo>>& Initials() { return mInitials; }

    // The simulations stop after this many steps whatever their budget says: the card's frame
    // count is a 16-bit field.
    static constexpr int kMaxSteps = DynamicEffectLimits::kMaxFrames;

protected:
    virtual void Simulate() = 0;

    void SetSlotCount(int count) { mSlotCount = count; }
    void SetBudget(int budget) { mBudget = budget; }
    void SetMultiplier(int multiplier) { mMultiplier = multiplier; }
    void SetFrameCountSet(bool set) { mFrameCountSet = set; }
    void SetUseInfoIcon(bool use) { mUseInfoIcon = use; }
    void AddSpawn() { ++mSpawnCount; }

    // The icon cached for a size key, or -1.
    int CachedIcon(int sizeKey) const;
    void CacheIcon(int sizeKey, int iconIndex) { mIconCache.emplace(sizeKey, iconIndex); }
    // The icon of a shape of size s: the default icon for s <= 0, otherwise an s x s picture on
    // the background with the path (about its centre) filled in red at (s / 2, s / 2).
    int FilledShapeIcon(const QPainterPath& shape, int size);
    // The size of a shape: Trunc(Ceil(width of its bounds)), 0 when negative.
    static int ShapeSize(const QPainterPath& shape);

    // Step 0 of a slot: its start position and first icon.
    void StartSlot(int slot, int x, int y, int iconIndex);
    // A later step of a slot: hidden when the shape has no size, otherwise the icon with
    // SetIcon 1 and the move from the last place to (x, y), carried over steps when it does
    // not fit a byte.
    void AppendStep(int slot, int size, int iconIndex, int x, int y);
    void AppendHidden(int slot);

    // A picture of the given size cleared to the colour filter's background colour.
    static std::unique_ptr<TLedBitmap> BackgroundPicture(int width, int height);

private:
    QString mOwnerName;
    TLedRect mArea;
    std::optional<quint64> mSeed;
    std::unique_ptr<EffectRandom> mRandom;
    std::map<int, int> mIconCache;
    bool mFrameCountSet = false;
    bool mUseInfoIcon = false;
    int mMultiplier = 1;
    int mSlotCount = 0;
    int mBudget = 0;
    int mSpawnCount = 0;
    int mClampedMoves = 0;
    std::vector<std::unique_ptr<ElementInitialInfo>> mInitials;
};
