// Makes the card-played effects by name: a flash-text style or a dynamic background style
// becomes the class named after its member with "Effect" appended (HeartBeatEffect ...).
#pragma once

#include "core/ClassRegistry.h"
#include "render/effects/dynamic/DynamicBackgroundEffectBase.h"
#include "render/effects/dynamic/DynamicTextEffectBase.h"

#include <memory>

class EffectsManager
{
public:
    static EffectsManager& GetEffectsManager();

    // The text effect of a display style (a project file's ordinal). A value outside the
    // enumeration raises an Exception naming it; a member without a class (8..11) raises
    // EClassNotFound for the class name it forms.
    std::unique_ptr<DynamicTextEffectBase> CreateTextEffect(const DynamicTextParams& params,
                                                            int style) const;
    // The same for a program's dynamic background style.
    std::unique_ptr<DynamicBackgroundEffectBase>
    CreateBackgroundEffect(const DynamicBackgroundParams& params, int style) const;

    // Preview frame `frame` of the region's text effect (null above the frame count, which is
    // reported either way); the caller owns it. The flash-text region asks for frames 1, 2, 3 ...
    // and wraps to 1 after the count.
    std::unique_ptr<TLedBitmap> GetTextEffectFrame(const DynamicTextParams& params, int style,
                                                   int frame, int& frameCount) const;

    // The effect with its card lists filled, checked against what the card takes (an error
    // names the region or program); the caller owns it.
    std::unique_ptr<DynamicTextEffectBase> MakeTextEffect(const DynamicTextParams& params,
                                                          int style,
                                                          const DynamicEffectLimits& limits) const;
    std::unique_ptr<DynamicBackgroundEffectBase>
    MakeBackgroundEffect(const DynamicBackgroundParams& params, int style,
                         const DynamicEffectLimits& limits) const;

private:
    EffectsManager() = default;
};

using TextEffectRegistry = ClassRegistry<DynamicTextEffectBase, const DynamicTextParams&>;
using BackgroundEffectRegistry =
    ClassRegistry<DynamicBackgroundEffectBase, const DynamicBackgroundParams&>;

// Registers the eight text effects and the twelve backgrounds under their class names; called
// once at start-up (and by tests) before any effect is made by name.
void RegisterDynamicEffects();
