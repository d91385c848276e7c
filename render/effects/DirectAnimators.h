// The direct kinds that show whole pages: the page at once, the blinks, the shrinking brick
// covers and the colour-swap blink.
#pragma once

#include "render/effects/Effect.h"

// Every call shows the next page from the page event and sets Finished; without a page event
// the effect is over at once.
class Animator01 final : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
};

// Nine frames: page, background, page, ..., page.
class Animator18 final : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
};

// Page and background alternately, without end (the blinking flash borders).
class Animator888 final : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
};

// A brick pattern of covers that shrink by two pixels per frame.
class Animator33 final : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    int CellWidth() const { return mCellWidth; }
    int CellHeight() const { return mCellHeight; }
    int CoverSize() const { return mCoverSize; }

private:
    int mCellWidth = 0;
    int mCellHeight = 0;
    int mCoverSize = 0;
};

// Ten frames: the page itself on even frames, the page in swapped colours on odd frames.
class Animator34 final : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    int FrameLimit() const { return mFrameLimit; }

    // The colour an odd frame shows for a page pixel (alpha ignored): the background becomes
    // yellow, red becomes LED green, LED green (0, 255, 0) and dark green (0, 128, 0) become
    // red, everything else black.
    static quint32 SwapColour(quint32 argb, quint32 background);

private:
    int mFrameLimit = 10;
};
