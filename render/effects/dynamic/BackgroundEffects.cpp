// Scans, slides, arrows and tiles: scenes of one or a few bars or shapes whose moves repeat.
#include "render/effects/dynamic/BackgroundEffects.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Repeat is a 16-bit field; a run longer than that cannot be told to the card in one step.
quint16 RepeatOf(int frames)
{
    return quint16(std::clamp(frames, 0, 0xFFFF));
}

// A locus for icon 0 that moves deltaX pixels per step; every caller here sets the frame count to
// the sum of its repeats plus one.
LOCUSPARADCB Slide(int deltaX, int repeat)
{
    LOCUSPARADCB locus = LOCUSPARADCB::Create(0);
    locus.DeltaX = qint8(deltaX);
    locus.Repeat = RepeatOf(repeat);
    return locus;
}

std::unique_ptr<TLedBitmap> RedBar(int width, int height)
{
    // The bar is solid red rather than the background colour, and at least one line high, so an
    // empty area still yields a picture.
    auto picture = std::make_unique<TLedBitmap>(width, std::max(height, 1));
    picture->fill(qRgb(255, 0, 0));
    return picture;
}

} // namespace

// ---- Arrow ----

ArrowEffect::ArrowEffect(const DynamicBackgroundParams& params)
    : DynamicBackgroundEffectBase(params)
{
    SetSlotCount(2);
    SetFrameCountSet(true);
}

void ArrowEffect::Simulate()
{
    const int w = Width(), h = Height();
    if (h >= w)
        return;
    const int w2 = w / 2, h2 = h / 2;
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(h2, h2);
    path.lineTo(0, h);
    const QRectF bounds = path.boundingRect();
    // The chevron's bounds are h / 2 wide and h high; the picture is 3 columns wider to hold the
    // 3-pixel pen.
    const int iw = int(std::ceil(bounds.width()));
    const int ih = std::max(int(std::ceil(bounds.height())), 1);
    auto right = BackgroundPicture(iw + 3, ih);
    {
        QPainter painter(right.get());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(255, 0, 0), 3));
        painter.drawPath(path);
    }
    auto left = std::make_unique<TLedBitmap>(right->mirrored(true, false));
    AddIcon(std::move(left));
    AddIcon(std::move(right));
    // run brings the right head's right edge (start w / 2, width iw + 3) to the screen edge. E.g.
    // w = 64, h = 32: iw = 16 and run = 13, so the right head goes from 32 to 45 and the left one
    // from 13 to 0.
    const int run = w - (w2 + iw + 3);
    // Slot 0 takes icon 0 and slot 1 takes icon 1, the order in which the mirrored and original
    // pictures were added; without UseInfoIcon, MakeBinary also gives each element its slot index.
    StartSlot(0, w2 - iw - 3, 0, 0);
    StartSlot(1, w2, 0, 1);
    Initials()[0]->Loci.push_back(Slide(-1, run));
    Initials()[1]->Loci.push_back(Slide(1, run));
    SetFrameCount(run + 1);
}

// ---- Sidesway slip line ----

SideswaySlipLineEffect::SideswaySlipLineEffect(const DynamicBackgroundParams& params)
    : DynamicBackgroundEffectBase(params)
{
    // One bar per 9 columns, rounded up, e.g. 64 columns give 8 bars.
    SetSlotCount((std::max(Width(), 0) + 8) / 9);
    SetFrameCountSet(true);
    SetUseInfoIcon(true);
}

void SideswaySlipLineEffect::Simulate()
{
    const int w = Width();
    AddIcon(RedBar(3, Height()));
    for (int a = 0; a < SlotCount(); ++a) {
        // Every bar starts left of the screen (a * 9 - w is at most -1) and moves right 2w - 1
        // pixels.
        StartSlot(a, a * Spacing() - w, 0, 0);
        Initials()[std::size_t(a)]->Loci.push_back(Slide(1, 2 * w - 1));
    }
    SetFrameCount(2 * w);
}

// ---- Face-to-face slip line ----

FaceToFaceSlipLineEffect::FaceToFaceSlipLineEffect(const DynamicBackgroundParams& params)
    : DynamicBackgroundEffectBase(params)
{
    SetSlotCount((std::max(Width(), 0) + 7) / 8);
    SetFrameCountSet(true);
    SetUseInfoIcon(true);
}

void FaceToFaceSlipLineEffect::Simulate()
{
    const int w = Width();
    const int c = SlotCount();
    // Each bar moves frames - 1 pixels. E.g. w = 64 gives 8 bars and 93 frames; the right-moving
    // half starts at -27, -19, -11 and -3, and the left-moving half at 64, 72, 80 and 88.
    const int frames = 2 * w - (Spacing() - 3) * (c - 1);
    AddIcon(RedBar(3, Height()));
    for (int i = 0; i < c; ++i) {
        const bool toRight = i < c / 2;
        const int x = toRight ? Spacing() * i + Spacing() - 3 - w / 2 : Spacing() * (i - c / 2) + w;
        StartSlot(i, x, 0, 0);
        Initials()[std::size_t(i)]->Loci.push_back(Slide(toRight ? 1 : -1, frames - 1));
    }
    SetFrameCount(frames);
}

// ---- Crewel scan ----

CrewelScanEffect::CrewelScanEffect(const DynamicBackgroundParams& params)
    : DynamicBackgroundEffectBase(params)
{
    SetSlotCount(1);
    SetFrameCountSet(true);
    SetUseInfoIcon(true);
}

void CrewelScanEffect::Simulate()
{
    const int w = Width();
    auto picture = BackgroundPicture(12, std::max(Height(), 1));
    {
        QPainter painter(picture.get());
        painter.fillRect(QRect(0, 0, 4, picture->height()), QColor(255, 0, 0));
        painter.fillRect(QRect(8, 0, 4, picture->height()), QColor(255, 0, 0));
    }
    AddIcon(std::move(picture));
    StartSlot(0, 0, 0, 0);
    // The bar goes w - 13 steps right and w - 12 back, e.g. 51 and 52 for w = 64, giving 104
    // frames.
    Initials()[0]->Loci.push_back(Slide(1, w - 13));
    Initials()[0]->Loci.push_back(Slide(-1, w - 12));
    SetFrameCount(2 * (w - 12));
}

// ---- Single scan ----

SingleScanEffect::SingleScanEffect(const DynamicBackgroundParams& params)
    : DynamicBackgroundEffectBase(params)
{
    SetSlotCount(2);
    SetFrameCountSet(true);
    SetUseInfoIcon(true);
}

void SingleScanEffect::Simulate()
{
    const int w = Width();
    AddIcon(RedBar(4, Height()));
    for (int i = 0; i < 2; ++i) {
        // Slot 0 starts at the left edge moving right and slot 1 at w - 4 moving left, so the two
        // bars cross in the middle.
        StartSlot(i, (w - 4) * i, 0, 0);
        Initials()[std::size_t(i)]->Loci.push_back(Slide(i == 0 ? 1 : -1, w - 5));
    }
    SetFrameCount(w - 4);
}

// ---- Tiles ----

TileEffectBase::TileEffectBase(const DynamicBackgroundParams& params)
    : DynamicBackgroundEffectBase(params)
{
    const int w = std::max(Width(), 0), h = std::max(Height(), 0);
    // Tiles are 32 square, or the shorter side when either side is under 32, and only whole tiles
    // count, e.g. 80 x 40 gives 2 x 1 tiles and 64 x 20 gives 3 x 1 tiles of 20.
    mTileSize = (w < 32 || h < 32) ? std::min(w, h) : 32;
    mColumns = mTileSize > 0 ? w / mTileSize : 0;
    mRows = mTileSize > 0 ? h / mTileSize : 0;
    SetSlotCount(mColumns * mRows);
    SetUseInfoIcon(true);
}

void TileEffectBase::Simulate()
{
    const int t = mTileSize;
    if (t <= 0 || SlotCount() == 0)
        return;
    int previous = 0;
    // Step 0 always runs, and later steps go on while the previous shape was narrower than t - t /
    // 4, so the step that reaches that width is the last one; for t = 32, diamonds and blocks
    // (width 2i) stop after step 12.
    for (int step = 0; step == 0 || (previous < t - t / 4 && step < kMaxSteps); ++step) {
        const QPainterPath shape = GetTilePath(step);
        const int e = ShapeSize(shape);
        // Icons are shared by size, so a later step of a size already drawn reuses that picture.
        int icon = CachedIcon(e);
        if (icon < 0) {
            // A zero-size shape, as at step 0 of every tile shape here, gets the default
            // background icon.
            if (e <= 0) {
                icon = AddDefaultIcon();
            } else {
                auto picture = BackgroundPicture(t, t);
                QPainter painter(picture.get());
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setPen(QPen(QColor(255, 0, 0), 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(shape);
                painter.end();
                icon = AddIcon(std::move(picture));
            }
            CacheIcon(e, icon);
        }
        for (int c = 0; c < mColumns; ++c)
            for (int l = 0; l < mRows; ++l) {
                // Slots are numbered column by column, within the mColumns x mRows count set by
                // the constructor.
                const int slot = c * mRows + l;
                if (step == 0) {
                    StartSlot(slot, c * t, l * t, icon);
                } else if (e <= 0) {
                    AppendHidden(slot);
                } else {
                    LOCUSPARADCB locus = LOCUSPARADCB::Create(quint16(icon));
                    locus.SetIcon = 1;
                    Initials()[std::size_t(slot)]->Loci.push_back(locus);
                }
            }
        previous = e;
    }
}

QPainterPath DiamondEffect::GetTilePath(int step) const
{
    const double c = TileSize() / 2.0, i = step;
    QPainterPath path;
    path.moveTo(c, c - i);
    path.lineTo(c - i, c);
    path.lineTo(c, c + i);
    path.lineTo(c + i, c);
    path.closeSubpath();
    return path;
}

QPainterPath BlockEffect::GetTilePath(int step) const
{
    const double c = TileSize() / 2.0, i = step;
    QPainterPath path;
    path.addRect(QRectF(QPointF(c - i, c - i), QPointF(c + i, c + i)));
    return path;
}

QPainterPath CircleEffect::GetTilePath(int step) const
{
    const double t = TileSize(), i = step;
    QPainterPath path;
    // The diameter is i, so circles grow half as fast per step as diamonds and blocks, whose
    // widths are 2i.
    path.addEllipse(QRectF((t - i) / 2, (t - i) / 2, i, i));
    return path;
}
