// Layout, preview frames and card data common to the flash-text effects.
#include "render/effects/dynamic/DynamicTextEffectBase.h"

#include "core/color/TColorFilter.h"
#include "core/log/TLogHandler.h"
#include "render/makers/ClockMaker.h"
#include "render/makers/DynamicImageMaker.h"

#include <QPainter>

#include <algorithm>

// A negative border counts as 0. Rect (0, 0, 64, 32) with border 2 gives the area (2, 2, 60, 28),
// and the width and height never go below 0.
DynamicTextEffectBase::DynamicTextEffectBase(const DynamicTextParams& params)
    : mParams(params), mFont(ClockMaker::LedFont(params.Font))
{
    const int b = std::max(params.BorderWidth, 0);
    mArea = TLedRect::Create(params.Rect.X + b, params.Rect.Y + b,
                             std::max(params.Rect.Width - 2 * b, 0),
                             std::max(params.Rect.Height - 2 * b, 0));
    const QString& text = params.Text;
    // A high surrogate followed by a low one stays together as one character. A lone surrogate
    // becomes a character of its own.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            mCharacters.append(text.mid(i, 2));
            ++i;
        } else {
            mCharacters.append(text.mid(i, 1));
        }
    }
}

std::unique_ptr<TLedBitmap> DynamicTextEffectBase::GetBitmap()
{
    auto text = ClockMaker::RenderText(mFont, mParams.FontColor, mParams.Text, mParams.Filter);
    // A text larger than the area gets negative offsets below, and the painter clips it.
    if (!text || mArea.Width <= 0 || mArea.Height <= 0)
        return nullptr;
    auto picture = std::make_unique<TLedBitmap>(mArea.Width, mArea.Height);
    picture->fill(mParams.Filter.BackgroundColor().Argb());
    QPainter painter(picture.get());
    painter.drawImage((mArea.Width - text->width()) / 2, (mArea.Height - text->height()) / 2,
                      *text);
    return picture;
}

// The start is centred on the whole text's measured size: a 40-pixel text in a 60-pixel area
// starts at x 10.
void DynamicTextEffectBase::LayOut(int& startX, int& startY) const
{
    const QSize size = ClockMaker::MeasureTextWithFont(mParams.Text, mFont);
    startX = (mArea.Width - size.width()) / 2;
    startY = (mArea.Height - size.height()) / 2;
}

std::unique_ptr<TLedBitmap> DynamicTextEffectBase::RenderChar(int index) const
{
    return ClockMaker::RenderText(mFont, mParams.FontColor, mCharacters.at(index), mParams.Filter);
}

// Frames outside 1..FrameCount return null, but frameCount is still set.
std::unique_ptr<TLedBitmap> DynamicTextEffectBase::GetFrameBitmap(int frame, int& frameCount)
{
    frameCount = FrameCount();
    if (frame > FrameCount() || frame < 1 || mArea.Width <= 0 || mArea.Height <= 0)
        return nullptr;
    int x = 0, y = 0;
    LayOut(x, y);
    // The icon count before this frame marks where this frame's glyphs start in Icons, which the
    // drawing loop uses.
    const int first = Icons().Count();
    for (int k = 0; k < CharCount(); ++k) {
        // The 1-based index is set before the hooks run, so a kind can read CharIndex().
        mCharIndex = k + 1;
        auto glyph = RenderChar(k);
        if (!glyph)
            continue;
        // The advance is taken before the kind's change, so a glyph the kind resizes or moves does
        // not shift the characters after it.
        const int advance = glyph->width();
        int gx = x, gy = y;
        TransformPreviewChar(frame, glyph, gy, gx);
        // A kind can reset the glyph to null to leave the character out of this frame; x still
        // advances.
        if (glyph) {
            MakeOpaqueOnBackground(*glyph);
            GlyphRects().append(TLedRect::Create(gx, gy, glyph->width(), glyph->height()));
            Icons().Add(std::move(glyph));
        }
        x += advance;
    }
    auto picture = std::make_unique<TLedBitmap>(mArea.Width, mArea.Height);
    // Modes 1 and 2 fill the frame without drawing the glyphs, although the glyphs were still
    // collected above.
    switch (mPreviewBackground) {
    case 1:
        picture->fill(mParams.FontColor.Argb());
        break;
    case 2:
        picture->fill(0x0000FFFFu);
        break;
    default: {
        picture->fill(mParams.Filter.BackgroundColor().Argb());
        QPainter painter(picture.get());
        for (int i = first; i < Icons().Count(); ++i) {
            const TLedRect& r = GlyphRects().at(i - first);
            painter.drawImage(r.X, r.Y, *Icons()[i]);
        }
        break;
    }
    }
    return picture;
}

// This walks the characters with the same layout as the preview. A glyph that fails to render is
// skipped and does not advance x.
void DynamicTextEffectBase::MakeBinary()
{
    int x = 0, y = 0;
    LayOut(x, y);
    for (int k = 0; k < CharCount(); ++k) {
        mCharIndex = k + 1;
        auto glyph = RenderChar(k);
        if (!glyph)
            continue;
        MakeCharBinary(*glyph, x, y);
        x += glyph->width();
    }
    // The clamped moves are logged once, after all characters, as a single count.
    if (mClampedMoves > 0)
        TLogHandler::Log(QStringLiteral("Dynamic text of \"%1\": %2 moves longer than 127 pixels "
                                        "were cut to 127")
                             .arg(mParams.RegionName)
                             .arg(mClampedMoves));
}

// The place is saturated into signed 16 bits. LocusCount is capped at 0xFFFF, but the full list is
// stored, and CheckLimits refuses longer lists later.
void DynamicTextEffectBase::AddElement(int x, int y, int iconIndex, LocusList loci)
{
    ELEMENTPARADCB element = ELEMENTPARADCB::Create();
    element.X = qint16(std::clamp(x, -32768, 32767));
    element.Y = qint16(std::clamp(y, -32768, 32767));
    element.IconIndex = quint16(iconIndex);
    element.LocusCount = quint16(std::min<std::size_t>(loci.size(), 0xFFFF));
    Elements().push_back(element);
    Loci().push_back(std::move(loci));
}

LOCUSPARADCB DynamicTextEffectBase::PictureLocus(int iconIndex)
{
    LOCUSPARADCB locus = LOCUSPARADCB::Create(quint16(iconIndex));
    locus.SetIcon = 1;
    return locus;
}

// This uses the default background colour, not the region's filter, the same colour
// MakeOpaqueOnBackground composites over.
std::unique_ptr<TLedBitmap> DynamicTextEffectBase::Invisible(const QImage& glyph)
{
    auto picture = std::make_unique<TLedBitmap>(glyph.width(), glyph.height());
    picture->fill(TColorFilter::DefaultBackgroundColor().Argb());
    return picture;
}

std::unique_ptr<TLedBitmap> DynamicTextEffectBase::Copy(const QImage& glyph)
{
    return std::make_unique<TLedBitmap>(glyph.convertToFormat(QImage::Format_ARGB32));
}

// The amounts are limited so the result is at least 1 x 1: width 8 with dx -20 becomes dx -7. If
// the resize yields nothing, an unchanged copy is returned.
std::unique_ptr<TLedBitmap> DynamicTextEffectBase::Enlarge(const QImage& glyph, int dx, int dy)
{
    dx = std::max(dx, 1 - glyph.width());
    dy = std::max(dy, 1 - glyph.height());
    auto picture = DynamicImageMaker::ResizeBy(&glyph, dx, dy);
    return picture ? std::move(picture) : Copy(glyph);
}

// The wanted position is the running sum of the moves. Moves (200, 0) then (0, 0) store 127 at
// locus 0 and 73 at locus 1. A hidden step is skipped, so its move is carried into the next
// visible locus.
void DynamicTextEffectBase::StoreMoves(LocusList& loci, const std::vector<QPoint>& moves)
{
    int wantedX = 0, wantedY = 0, actualX = 0, actualY = 0;
    bool clampedAny = false;
    for (std::size_t m = 0; m < loci.size(); ++m) {
        if (m < moves.size()) {
            wantedX += moves[m].x();
            wantedY += moves[m].y();
        }
        if (wantedX == actualX && wantedY == actualY)
            continue;
        if (loci[m].IconIndex == 0xFFFF && loci[m].SetIcon == 0)
            continue; // a hidden step keeps its fields 0
        bool clamped = false;
        loci[m].DeltaX = StepTowards(actualX, wantedX, clamped);
        loci[m].DeltaY = StepTowards(actualY, wantedY, clamped);
        clampedAny = clampedAny || clamped;
    }
    // This counts once per call, which is once per character, however many of its loci were cut.
    if (clampedAny)
        CountClampedMove();
}
