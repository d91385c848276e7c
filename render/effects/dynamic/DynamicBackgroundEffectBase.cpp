// Slots to elements, the icon cache by size and the common step rules of the backgrounds.
#include "render/effects/dynamic/DynamicBackgroundEffectBase.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "core/log/TLogHandler.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

DynamicBackgroundEffectBase::DynamicBackgroundEffectBase(const DynamicBackgroundParams& params)
    : mOwnerName(params.ProgramName), mArea(params.Area), mSeed(params.Seed)
{
    // The product is taken in 64 bits, and negative sizes count as 0. There is one slot per
    // started 4096 pixels, e.g. 128 x 64 gives 2 slots and a budget of 8; subclasses may replace
    // both.
    const qint64 pixels = qint64(std::max(mArea.Width, 0)) * std::max(mArea.Height, 0);
    mSlotCount = int((pixels + 4095) / 4096);
    mBudget = 4 * mSlotCount;
}

std::unique_ptr<TLedBitmap> DynamicBackgroundEffectBase::GetBitmap()
{
    throw ENotImplemented();
}

std::unique_ptr<TLedBitmap> DynamicBackgroundEffectBase::GetFrameBitmap(int frame, int& frameCount)
{
    frameCount = Width() - 1;
    auto picture = BackgroundPicture(std::max(Width(), 1), std::max(Height(), 1));
    QPainter painter(picture.get());
    painter.fillRect(QRect(frame, 0, 8, 8), QColor(255, 0, 0));
    return picture;
}

void DynamicBackgroundEffectBase::MakeBinary()
{
    // Each run reseeds, so with a fixed Seed every MakeBinary replays the same draws, and any
    // generator that Random made earlier is replaced.
    mRandom = std::make_unique<EffectRandom>(mSeed ? *mSeed : EffectRandom::NewSeed());
    const int n = mSlotCount * mMultiplier;
    mInitials.clear();
    // All slots start empty; Simulate fills them through StartSlot, and any slot it never starts
    // is skipped below.
    mInitials.resize(std::size_t(std::max(n, 0)));
    Simulate();
    for (std::size_t i = 0; i < mInitials.size(); ++i) {
        const ElementInitialInfo* slot = mInitials[i].get();
        if (!slot)
            continue;
        // The locus count is read from the list just appended because the slot's own list has been
        // moved from; X and Y are still read from the slot.
        Loci().push_back(std::move(mInitials[i]->Loci)); // the slot is done with them
        ELEMENTPARADCB element = ELEMENTPARADCB::Create();
        const std::size_t count = Loci().back().size();
        element.LocusCount = quint16(std::min<std::size_t>(count, 0xFFFF));
        element.X = qint16(std::clamp(slot->X, -32768, 32767));
        element.Y = qint16(std::clamp(slot->Y, -32768, 32767));
        // Without UseInfoIcon the icon index is the slot index, which counts skipped slots, not
        // the element's position.
        element.IconIndex = quint16(mUseInfoIcon ? slot->IconIndex : int(i));
        Elements().push_back(element);
        // Effects that set no count get one from each element's locus count plus one, passed in
        // slot order.
        if (!mFrameCountSet)
            SetFrameCount(int(count) + 1);
    }
    if (mClampedMoves > 0)
        TLogHandler::Log(QStringLiteral("Dynamic background of \"%1\": %2 moves longer than 127 "
                                        "pixels were spread over the following steps")
                             .arg(mOwnerName)
                             .arg(mClampedMoves));
}

int DynamicBackgroundEffectBase::AddDefaultIcon()
{
    return AddIcon(BackgroundPicture(8, 8));
}

int DynamicBackgroundEffectBase::Random(int range)
{
    // Made on first use so that draws can happen before MakeBinary, which then starts a fresh
    // generator.
    if (!mRandom)
        mRandom = std::make_unique<EffectRandom>(mSeed ? *mSeed : EffectRandom::NewSeed());
    return mRandom->Next(range);
}

int DynamicBackgroundEffectBase::CachedIcon(int sizeKey) const
{
    auto it = mIconCache.find(sizeKey);
    return it == mIconCache.end() ? -1 : it->second;
}

int DynamicBackgroundEffectBase::FilledShapeIcon(const QPainterPath& shape, int size)
{
    // The cache is keyed only by size and is shared with other icon kinds; std::map::emplace keeps
    // the first icon stored for a key.
    const int cached = CachedIcon(size);
    if (cached >= 0)
        return cached;
    int icon;
    if (size <= 0) {
        icon = AddDefaultIcon();
    } else {
        auto picture = BackgroundPicture(size, size);
        QPainter painter(picture.get());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 0, 0));
        painter.translate(size / 2.0, size / 2.0);
        painter.drawPath(shape);
        painter.end();
        icon = AddIcon(std::move(picture));
    }
    CacheIcon(size, icon);
    return icon;
}

int DynamicBackgroundEffectBase::ShapeSize(const QPainterPath& shape)
{
    // E.g. a bounding width of 24 gives 24, 12.3 gives 13, and an empty path gives 0.
    const double width = std::ceil(shape.boundingRect().width());
    return width > 0 ? int(width) : 0;
}

void DynamicBackgroundEffectBase::StartSlot(int slot, int x, int y, int iconIndex)
{
    auto info = std::make_unique<ElementInitialInfo>();
    info->X = info->LastX = x;
    info->Y = info->LastY = y;
    info->IconIndex = iconIndex;
    // at() throws std::out_of_range for a slot beyond those MakeBinary allocated; starting a slot
    // again replaces its earlier info and loci.
    mInitials.at(std::size_t(slot)) = std::move(info);
}

void DynamicBackgroundEffectBase::AppendStep(int slot, int size, int iconIndex, int x, int y)
{
    ElementInitialInfo& info = *mInitials.at(std::size_t(slot));
    if (size <= 0) {
        AppendHidden(slot);
        return;
    }
    LOCUSPARADCB locus = LOCUSPARADCB::Create(quint16(iconIndex));
    locus.SetIcon = 1;
    bool clamped = false;
    // Moves are measured from LastX and LastY, and a clamp on either axis counts the step once.
    locus.DeltaX = StepTowards(info.LastX, x, clamped);
    locus.DeltaY = StepTowards(info.LastY, y, clamped);
    if (clamped)
        ++mClampedMoves;
    info.Loci.push_back(locus);
}

void DynamicBackgroundEffectBase::AppendHidden(int slot)
{
    mInitials.at(std::size_t(slot))->Loci.push_back(LOCUSPARADCB::Create(0xFFFF));
}

std::unique_ptr<TLedBitmap> DynamicBackgroundEffectBase::BackgroundPicture(int width, int height)
{
    auto picture = std::make_unique<TLedBitmap>(width, height);
    picture->fill(TColorFilter::DefaultBackgroundColor().Argb());
    return picture;
}
