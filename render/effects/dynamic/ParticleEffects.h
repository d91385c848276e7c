// The backgrounds of moving particles: falling snowflakes, drifting rings, falling stars and
// bursts of flakes. Each runs a random simulation, seeded once when it starts, until it has
// spawned its budget of particles.
#pragma once

#include "render/effects/dynamic/DynamicBackgroundEffectBase.h"

#include <QPointF>
#include <QPolygonF>

#include <array>
#include <vector>

// A shape made of polygons about its centre, with the width of its bounds at every whole angle
// worked out once (a turned polygon's bounds are those of its turned corners).
class ParticleShape
{
public:
    explicit ParticleShape(std::vector<QPolygonF> polygons);

    // The shape scaled and turned by whole degrees.
    QPainterPath Path(double scale, int angleDegrees) const;
    // Trunc(Ceil(width of the bounds of Path(scale, angle))); 0 for a scale that is not above 0.
    int Size(double scale, int angleDegrees) const;

    static ParticleShape Flake();
    static ParticleShape Star();

private:
    std::vector<QPolygonF> mPolygons;
    std::array<double, 360> mWidths{};
};

// A direction digit repeated a number of steps; each step takes one.
struct DirectionRun
{
    int Digit = 0;
    int Remaining = 0;
};

class SnowEffect : public DynamicBackgroundEffectBase
{
public:
    explicit SnowEffect(const DynamicBackgroundParams& params);

protected:
    void Simulate() override;

private:
    ParticleShape mFlake;
    int mSpinAngle = 0;
};

class CirqueEffect : public DynamicBackgroundEffectBase
{
public:
    explicit CirqueEffect(const DynamicBackgroundParams& params);

protected:
    void Simulate() override;

private:
    int RingIcon(int diameter);
};

class FivePointedStarEffect : public DynamicBackgroundEffectBase
{
public:
    explicit FivePointedStarEffect(const DynamicBackgroundParams& params);

protected:
    void Simulate() override;

private:
    ParticleShape mStar;
};

// n groups of flakes bursting from a point; a group respawns at a new point once all its flakes
// are dead. The flakes are n groups of `Multiplier` (n, or fewer where n x n would pass the
// card's 65,535 elements).
class BabysbreathEffect : public DynamicBackgroundEffectBase
{
public:
    explicit BabysbreathEffect(const DynamicBackgroundParams& params);

protected:
    void Simulate() override;

private:
    ParticleShape mFlake;
};
