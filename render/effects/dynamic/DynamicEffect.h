// The animations the card plays itself: a scene of icons (small pictures), elements (each shows
// one icon at a start position) and, per element, loci (one step per frame that may switch its
// icon and move it by a few pixels). Every effect fills the same lists; the dynamic-text and
// dynamic-background matrices turn the icons into card words and hand the records on.
#pragma once

#include "core/cardfiles/DataStruct.h"
#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedBitmap.h"
#include "core/types/TLedRect.h"

#include <QString>

#include <functional>
#include <memory>
#include <random>
#include <vector>

struct TCardModelInfo;

using LocusList = std::vector<LOCUSPARADCB>;

// The abstract animation: a still picture of the whole, preview frames and the card lists.
class IEffect
{
public:
    virtual ~IEffect() = default;
    IEffect() = default;
    IEffect(const IEffect&) = delete;
    IEffect& operator=(const IEffect&) = delete;

    // The whole effect as one still picture (null when there is nothing to draw).
    virtual std::unique_ptr<TLedBitmap> GetBitmap() = 0;
    // Preview frame `frame` (1-based); `frameCount` gets the number of frames.
    virtual std::unique_ptr<TLedBitmap> GetFrameBitmap(int frame, int& frameCount) = 0;
    // Fills the card lists.
    virtual void MakeBinary() = 0;
};

// What a card can take of one effect: the record counts are 16-bit fields of the card files,
// and the whole effect has to fit into the card's content memory.
struct DynamicEffectLimits
{
    // Counts stored in 16-bit fields; icon index 0xFFFF means "hidden", so one less icon.
    static constexpr int kMaxElements = 0xFFFF;
    static constexpr int kMaxIcons = 0xFFFF;
    static constexpr int kMaxLociPerElement = 0xFFFF;
    static constexpr int kMaxFrames = 0xFFFF;

    // The card's content memory in bytes; 0 for a card model without a stated capacity.
    qint64 MaxBytes = 0;

    static DynamicEffectLimits FromCardModel(const TCardModelInfo& info);
};

// The common outputs of every effect, all owned.
class DynamicEffect : public IEffect
{
public:
    int FrameCount() const { return mFrameCount; }
    void SetFrameCount(int count) { mFrameCount = count; }

    // The pictures, index = icon index (text effects also collect preview glyphs here).
    TAutoFreeList<TLedBitmap>& Icons() { return mIcons; }
    const TAutoFreeList<TLedBitmap>& Icons() const { return mIcons; }
    // Where the text effects placed each character of a preview frame.
    const TLedRectDynArray& GlyphRects() const { return mGlyphRects; }
    TLedRectDynArray& GlyphRects() { return mGlyphRects; }
    const std::vector<ELEMENTPARADCB>& Elements() const { return mElements; }
    std::vector<ELEMENTPARADCB>& Elements() { return mElements; }
    // Parallel to Icons.
    const std::vector<ICOPARADCB>& IconRecords() const { return mIconRecords; }
    std::vector<ICOPARADCB>& IconRecords() { return mIconRecords; }
    // One locus list per element, parallel to Elements.
    const std::vector<LocusList>& Loci() const { return mLoci; }
    std::vector<LocusList>& Loci() { return mLoci; }

    std::unique_ptr<TLedBitmap> GetBitmap() override { return nullptr; }
    std::unique_ptr<TLedBitmap> GetFrameBitmap(int, int& frameCount) override
    {
        frameCount = mFrameCount;
        return nullptr;
    }
    void MakeBinary() override {}

    // Appends a picture (the effect owns it from then on) and its icon record; returns the icon
    // index. The picture is made opaque on the colour filter's background first, so nothing
    // transparent reaches the conversion.
    int AddIcon(std::unique_ptr<TLedBitmap> picture);

    // The bytes of the card data: 12 per element, 8 per icon record and per locus, and the icon
    // words at one bit per pixel (the least any colour mode takes).
    qint64 CardBytes() const;
    // Refuses card data the card cannot take, with an error naming the region (or program).
    void CheckLimits(const QString& ownerName, const DynamicEffectLimits& limits) const;

private:
    int mFrameCount = 0;
    TAutoFreeList<TLedBitmap> mIcons;
    TLedRectDynArray mGlyphRects;
    std::vector<ELEMENTPARADCB> mElements;
    std::vector<ICOPARADCB> mIconRecords;
    std::vector<LocusList> mLoci;
};

// A copy of the picture as 32-bit ARGB with every pixel composited over the colour filter's
// background colour (alpha 255 everywhere).
void MakeOpaqueOnBackground(QImage& picture);

// A signed-byte move of one locus. The card stores moves in 8 bits; a wanted move outside
// -127..127 is never wrapped: the step moves as far as a byte allows, and since every step aims
// at the wanted position (not at the last move), the rest is carried into the next steps.
// `actual` is where the element is and becomes where the move brings it; `clamped` is set when
// the move was cut short.
qint8 StepTowards(int& actual, int wanted, bool& clamped);

// The random draws of one simulation: a generator seeded once, when the simulation starts.
// The seed comes from an injectable source, so tests (and a user who wants a repeatable
// background) get the same draws every run.
class EffectRandom
{
public:
    using SeedSource = std::function<quint64()>;

    explicit EffectRandom(quint64 seed) : mEngine(std::uint32_t(seed ^ (seed >> 32))) {}

    // 0..range-1; 0 for a range below 1.
    int Next(int range)
    {
        if (range <= 1)
            return 0;
        return int((quint64(mEngine()) * quint64(range)) >> 32);
    }

    // The seed of a new simulation: the source's when one is set, otherwise the system's
    // entropy.
    static quint64 NewSeed();
    // Replaces the source (an empty source brings the system's entropy back).
    static void SetSeedSource(SeedSource source);

    class FixedSeedScope
    {
    public:
        explicit FixedSeedScope(quint64 seed)
        {
            SetSeedSource([seed] { return seed; });
        }
        ~FixedSeedScope() { SetSeedSource({}); }
        FixedSeedScope(const FixedSeedScope&) = delete;
        FixedSeedScope& operator=(const FixedSeedScope&) = delete;
    };

private:
    std::mt19937 mEngine;
};
