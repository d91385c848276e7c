// The wipes: a band of the page widening from one edge (Overlap, Laser with its beams), curtains
// opening from or closing toward the centre line, and blinds of 20 slats.
#pragma once

#include "render/effects/Effect.h"

// A band of c lines revealed from the start side; ends with the whole page and Finished set.
class Overlap : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    bool Vertical() const { return mVertical; }
    int Direction() const { return mDirection; }

protected:
    Overlap(bool vertical, int direction) : mVertical(vertical), mDirection(direction) {}
    // Reveals the band of `lines` lines at the start side.
    void RevealBand(int lines);
    int Extent() const { return mVertical ? Height() : Width(); }

    bool mVertical;
    int mDirection;
};

// The Overlap band plus, on every line across the axis, a beam in the front pixel's colour from
// the front line to the far edge.
class Laser : public Overlap
{
public:
    const TLedBitmap* GetOutputBitmap() override;

protected:
    Laser(bool vertical, int direction) : Overlap(vertical, direction) {}
};

// Opening from the centre line: mode 1 widens left and right of the vertical centre line,
// mode 0 up and down from the horizontal one.
class CurtainUp : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    int Mode() const { return mMode; }

protected:
    explicit CurtainUp(int mode) : mMode(mode) {}
    int mMode;
};

// Closing toward the centre line: the page shows up from both edges.
class CurtainFall : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    int Mode() const { return mMode; }

protected:
    explicit CurtainFall(int mode) : mMode(mode) {}
    int mMode;
};

// 20 slats opening side by side, one line per frame each.
class Blind : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    bool Vertical() const { return mVertical; }
    int Direction() const { return mDirection; }

protected:
    Blind(bool vertical, int direction) : mVertical(vertical), mDirection(direction) {}
    bool mVertical;
    int mDirection;
};

#define DORVESSA_EFFECT_KIND(Kind, Family, ...)                                                    \
    class Kind final : public Family                                                               \
    {                                                                                              \
    public:                                                                                        \
        Kind() : Family(__VA_ARGS__) {}                                                            \
    };

DORVESSA_EFFECT_KIND(Animator06, Overlap, false, +1)
DORVESSA_EFFECT_KIND(Animator07, Overlap, false, -1)
DORVESSA_EFFECT_KIND(Animator08, Overlap, true, +1)
DORVESSA_EFFECT_KIND(Animator09, Overlap, true, -1)
DORVESSA_EFFECT_KIND(Animator10, CurtainUp, 1)
DORVESSA_EFFECT_KIND(Animator11, CurtainUp, 0)
DORVESSA_EFFECT_KIND(Animator12, CurtainFall, 1)
DORVESSA_EFFECT_KIND(Animator13, CurtainFall, 0)
DORVESSA_EFFECT_KIND(Animator14, Blind, false, +1)
DORVESSA_EFFECT_KIND(Animator15, Blind, false, -1)
DORVESSA_EFFECT_KIND(Animator16, Blind, true, +1)
DORVESSA_EFFECT_KIND(Animator17, Blind, true, -1)
DORVESSA_EFFECT_KIND(Animator19, Laser, false, +1)
DORVESSA_EFFECT_KIND(Animator20, Laser, false, -1)
DORVESSA_EFFECT_KIND(Animator21, Laser, true, +1)
DORVESSA_EFFECT_KIND(Animator22, Laser, true, -1)
