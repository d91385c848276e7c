// The backgrounds whose scene is fixed by the screen's size: bars that scan or slide, two arrow
// heads moving apart, and outline shapes growing in every tile.
#pragma once

#include "render/effects/dynamic/DynamicBackgroundEffectBase.h"

// Two arrow heads moving apart from the middle; nothing on a screen that is not wider than high.
class ArrowEffect : public DynamicBackgroundEffectBase
{
public:
    explicit ArrowEffect(const DynamicBackgroundParams& params);

protected:
    void Simulate() override;
};

// Vertical bars sliding right.
class SideswaySlipLineEffect : public DynamicBackgroundEffectBase
{
public:
    explicit SideswaySlipLineEffect(const DynamicBackgroundParams& params);
    int Spacing() const { return 9; }

protected:
    void Simulate() override;
};

// Two groups of vertical bars sliding toward each other.
class FaceToFaceSlipLineEffect : public DynamicBackgroundEffectBase
{
public:
    explicit FaceToFaceSlipLineEffect(const DynamicBackgroundParams& params);
    int Spacing() const { return 8; }

protected:
    void Simulate() override;
};

// A double bar sweeping right and back.
class CrewelScanEffect : public DynamicBackgroundEffectBase
{
public:
    explicit CrewelScanEffect(const DynamicBackgroundParams& params);

protected:
    void Simulate() override;
};

// Two bars sweeping across in opposite directions.
class SingleScanEffect : public DynamicBackgroundEffectBase
{
public:
    explicit SingleScanEffect(const DynamicBackgroundParams& params);

protected:
    void Simulate() override;
};

// Outline shapes growing in every tile of the screen until they nearly fill it.
class TileEffectBase : public DynamicBackgroundEffectBase
{
public:
    explicit TileEffectBase(const DynamicBackgroundParams& params);

    int TileSize() const { return mTileSize; }
    int Columns() const { return mColumns; }
    int Rows() const { return mRows; }

    // The shape of step i, in tile coordinates.
    virtual QPainterPath GetTilePath(int step) const = 0;

protected:
    void Simulate() override;

private:
    int mTileSize = 0;
    int mColumns = 0;
    int mRows = 0;
};

class DiamondEffect : public TileEffectBase
{
public:
    using TileEffectBase::TileEffectBase;
    QPainterPath GetTilePath(int step) const override;
};

class BlockEffect : public TileEffectBase
{
public:
    using TileEffectBase::TileEffectBase;
    QPainterPath GetTilePath(int step) const override;
};

class CircleEffect : public TileEffectBase
{
public:
    using TileEffectBase::TileEffectBase;
    QPainterPath GetTilePath(int step) const override;
};
