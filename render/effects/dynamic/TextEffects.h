// The eight flash-text effects: each character beats, turns, slides in, lights up through a bulb
// and a filament (with or without a flash of the whole area), stretches, rolls over or rocks.
#pragma once

#include "render/effects/dynamic/DynamicTextEffectBase.h"

class HeartBeatEffect : public DynamicTextEffectBase
{
public:
    explicit HeartBeatEffect(const DynamicTextParams& params);

protected:
    void TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                              int& x) override;
    void MakeCharBinary(const TLedBitmap& glyph, int x, int y) override;
};

class WaltzEffect : public DynamicTextEffectBase
{
public:
    explicit WaltzEffect(const DynamicTextParams& params);

protected:
    void TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                              int& x) override;
    void MakeCharBinary(const TLedBitmap& glyph, int x, int y) override;
};

class ExcursionEffect : public DynamicTextEffectBase
{
public:
    explicit ExcursionEffect(const DynamicTextParams& params);

protected:
    void TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                              int& x) override;
    void MakeCharBinary(const TLedBitmap& glyph, int x, int y) override;
};

class RadioWaveEffect : public DynamicTextEffectBase
{
public:
    explicit RadioWaveEffect(const DynamicTextParams& params);
    int StepsPerChar() const { return 4; }

protected:
    void TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                              int& x) override;
    void MakeCharBinary(const TLedBitmap& glyph, int x, int y) override;
};

class FlashBulbEffect : public DynamicTextEffectBase
{
public:
    explicit FlashBulbEffect(const DynamicTextParams& params);
    int StepsPerChar() const { return 6; }

protected:
    void TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                              int& x) override;
    void MakeCharBinary(const TLedBitmap& glyph, int x, int y) override;
};

// A character that passes through a fixed cycle of pictures, one a frame, each centred where the
// previous one stood; the first shows when the character enters.
class SteppedPictureEffect : public DynamicTextEffectBase
{
public:
    using DynamicTextEffectBase::DynamicTextEffectBase;

protected:
    // Picture `step` (1..steps, step `steps` being 0) of the cycle made from the glyph.
    virtual std::unique_ptr<TLedBitmap> StepPicture(const TLedBitmap& glyph, int step) const = 0;
    // The cycle's pictures as icons and the character's element and loci.
    void MakeSteppedCharBinary(const TLedBitmap& glyph, int x, int y, int steps);
};

class SpringEffect : public SteppedPictureEffect
{
public:
    explicit SpringEffect(const DynamicTextParams& params);
    int StepsPerChar() const { return 5; }

protected:
    void TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                              int& x) override;
    void MakeCharBinary(const TLedBitmap& glyph, int x, int y) override;
    std::unique_ptr<TLedBitmap> StepPicture(const TLedBitmap& glyph, int step) const override;
};

class RollOverEffect : public SteppedPictureEffect
{
public:
    explicit RollOverEffect(const DynamicTextParams& params);
    int StepsPerChar() const { return 20; }

protected:
    void TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                              int& x) override;
    void MakeCharBinary(const TLedBitmap& glyph, int x, int y) override;
    std::unique_ptr<TLedBitmap> StepPicture(const TLedBitmap& glyph, int step) const override;
};

class DominoEffect : public DynamicTextEffectBase
{
public:
    explicit DominoEffect(const DynamicTextParams& params);
    int StepsPerChar() const { return 13; }
    float AngleStep() const { return 15.0f; }

protected:
    void TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                              int& x) override;
    void MakeCharBinary(const TLedBitmap& glyph, int x, int y) override;
};
