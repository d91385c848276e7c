// The entry effects that reveal the page through shapes: folds, interleaved bars, rolling
// slats, boxes, diamonds, sweeping blades, crosses and corner wipes. They all work on the first
// page only and never set Finished.
#pragma once

#include "render/effects/Effect.h"
#include "render/effects/WipeAnimators.h"

// A fold line pivoting about a bottom corner, then sweeping the top edge.
class PageTurning : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    int Mode() const { return mMode; }
    int FoldA() const { return mFoldA; }
    int FoldB() const { return mFoldB; }

protected:
    explicit PageTurning(int mode) : mMode(mode) {}
    int mMode;
    int mFoldA = 0;
    int mFoldB = 0;
};

// Two mirrored folds meeting at the bottom centre.
class Scallops : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    int Mode() const { return mMode; }

protected:
    explicit Scallops(int mode) : mMode(mode) {}
    int mMode;
    int mFoldA = 0;
    int mFoldB = 0;
};

// 20 interleaved bars revealed from opposite sides.
class Intersperse : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    int Mode() const { return mMode; }

protected:
    explicit Intersperse(int mode) : mMode(mode) {}
    int mMode;
};

// Slats opening one after another.
class RollingBlind : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    unsigned Mode() const { return mMode; }

protected:
    explicit RollingBlind(unsigned mode) : mMode(mode) {}
    unsigned mMode;
};

// Mode 1: a square growing from the centre; mode 0: a frame cover shrinking toward the centre.
class Box : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    int Mode() const { return mMode; }

protected:
    explicit Box(int mode) : mMode(mode) {}
    int mMode;
};

// Mode 1: a diamond growing from the centre; mode 0: a diamond cover shrinking away from the
// corners.
class Rhombus : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;
    int Mode() const { return mMode; }

protected:
    explicit Rhombus(int mode) : mMode(mode) {}
    int mMode;
};

// Two blades sweeping about the centre: clockwise about the integer centre (27) or
// anticlockwise about the exact centre (28).
class TwoBladeSweep : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;

protected:
    explicit TwoBladeSweep(bool clockwise) : mClockwise(clockwise) {}
    bool mClockwise;
};

// A cross growing from the centre (39) or a cross cover shrinking toward it (40).
class CrossReveal : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;

protected:
    explicit CrossReveal(bool growing) : mGrowing(growing) {}
    void AddCross(double scale);
    bool mGrowing;
};

// The page growing from a corner, as a rectangle (41..44) or a triangle (45..48). Corners:
// 0 bottom-left, 1 top-left, 2 bottom-right, 3 top-right.
class CornerReveal : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;

protected:
    CornerReveal(int corner, bool triangle) : mCorner(corner), mTriangle(triangle) {}
    int mCorner;
    bool mTriangle;
};

DORVESSA_EFFECT_KIND(Animator23, PageTurning, 1)
DORVESSA_EFFECT_KIND(Animator24, PageTurning, 0)
DORVESSA_EFFECT_KIND(Animator25, Scallops, 1)
DORVESSA_EFFECT_KIND(Animator26, Scallops, 0)
DORVESSA_EFFECT_KIND(Animator27, TwoBladeSweep, true)
DORVESSA_EFFECT_KIND(Animator28, TwoBladeSweep, false)
DORVESSA_EFFECT_KIND(Animator29, Intersperse, 0)
DORVESSA_EFFECT_KIND(Animator30, Intersperse, 1)
DORVESSA_EFFECT_KIND(Animator31, RollingBlind, 0u)
DORVESSA_EFFECT_KIND(Animator32, RollingBlind, 1u)
DORVESSA_EFFECT_KIND(Animator35, Box, 1)
DORVESSA_EFFECT_KIND(Animator36, Box, 0)
DORVESSA_EFFECT_KIND(Animator37, Rhombus, 1)
DORVESSA_EFFECT_KIND(Animator38, Rhombus, 0)
DORVESSA_EFFECT_KIND(Animator39, CrossReveal, true)
DORVESSA_EFFECT_KIND(Animator40, CrossReveal, false)
DORVESSA_EFFECT_KIND(Animator41, CornerReveal, 0, false)
DORVESSA_EFFECT_KIND(Animator42, CornerReveal, 1, false)
DORVESSA_EFFECT_KIND(Animator43, CornerReveal, 2, false)
DORVESSA_EFFECT_KIND(Animator44, CornerReveal, 3, false)
DORVESSA_EFFECT_KIND(Animator45, CornerReveal, 0, true)
DORVESSA_EFFECT_KIND(Animator46, CornerReveal, 1, true)
DORVESSA_EFFECT_KIND(Animator47, CornerReveal, 2, true)
DORVESSA_EFFECT_KIND(Animator48, CornerReveal, 3, true)
