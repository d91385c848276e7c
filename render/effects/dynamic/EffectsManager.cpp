// Creation of the card-played effects by name, and their registration.
#include "render/effects/dynamic/EffectsManager.h"

#include "render/effects/dynamic/BackgroundEffects.h"
#include "render/effects/dynamic/DynamicEffectType.h"
#include "render/effects/dynamic/ParticleEffects.h"
#include "render/effects/dynamic/TextEffects.h"

// A single instance is created on first use.
EffectsManager& EffectsManager::GetEffectsManager()
{
    static EffectsManager manager;
    return manager;
}

std::unique_ptr<DynamicTextEffectBase>
EffectsManager::CreateTextEffect(const DynamicTextParams& params, int style) const
{
    // Style 0 becomes "HeartBeatEffect". An ordinal outside the enumeration throws in TextName
    // before the registry is asked.
    const QString className = DynamicEffectTypes::TextName(style) + QStringLiteral("Effect");
    return TextEffectRegistry::Instance().Create(className, params);
}

std::unique_ptr<DynamicBackgroundEffectBase>
EffectsManager::CreateBackgroundEffect(const DynamicBackgroundParams& params, int style) const
{
    const QString className = DynamicEffectTypes::BackgroundName(style) + QStringLiteral("Effect");
    return BackgroundEffectRegistry::Instance().Create(className, params);
}

std::unique_ptr<TLedBitmap> EffectsManager::GetTextEffectFrame(const DynamicTextParams& params,
                                                               int style, int frame,
                                                               int& frameCount) const
{
    // A new effect is made for each call and destroyed once its frame is returned.
    return CreateTextEffect(params, style)->GetFrameBitmap(frame, frameCount);
}

std::unique_ptr<DynamicTextEffectBase>
EffectsManager::MakeTextEffect(const DynamicTextParams& params, int style,
                               const DynamicEffectLimits& limits) const
{
    // The lists are filled before the check because CheckLimits measures them. An exception here
    // destroys the effect.
    auto effect = CreateTextEffect(params, style);
    effect->MakeBinary();
    effect->CheckLimits(params.RegionName, limits);
    return effect;
}

std::unique_ptr<DynamicBackgroundEffectBase>
EffectsManager::MakeBackgroundEffect(const DynamicBackgroundParams& params, int style,
                                     const DynamicEffectLimits& limits) const
{
    auto effect = CreateBackgroundEffect(params, style);
    effect->MakeBinary();
    effect->CheckLimits(params.ProgramName, limits);
    return effect;
}

// Each name must equal the style name with "Effect" appended, as the Create methods form it. Text
// styles 8..11 are not registered.
void RegisterDynamicEffects()
{
    auto& text = TextEffectRegistry::Instance();
    text.Register<HeartBeatEffect>(QStringLiteral("HeartBeatEffect"));
    text.Register<WaltzEffect>(QStringLiteral("WaltzEffect"));
    text.Register<ExcursionEffect>(QStringLiteral("ExcursionEffect"));
    text.Register<RadioWaveEffect>(QStringLiteral("RadioWaveEffect"));
    text.Register<FlashBulbEffect>(QStringLiteral("FlashBulbEffect"));
    text.Register<SpringEffect>(QStringLiteral("SpringEffect"));
    text.Register<RollOverEffect>(QStringLiteral("RollOverEffect"));
    text.Register<DominoEffect>(QStringLiteral("DominoEffect"));

    auto& background = BackgroundEffectRegistry::Instance();
    background.Register<CirqueEffect>(QStringLiteral("CirqueEffect"));
    background.Register<FivePointedStarEffect>(QStringLiteral("FivePointedStarEffect"));
    background.Register<BabysbreathEffect>(QStringLiteral("BabysbreathEffect"));
    background.Register<SnowEffect>(QStringLiteral("SnowEffect"));
    background.Register<ArrowEffect>(QStringLiteral("ArrowEffect"));
    background.Register<SideswaySlipLineEffect>(QStringLiteral("SideswaySlipLineEffect"));
    background.Register<FaceToFaceSlipLineEffect>(QStringLiteral("FaceToFaceSlipLineEffect"));
    background.Register<DiamondEffect>(QStringLiteral("DiamondEffect"));
    background.Register<BlockEffect>(QStringLiteral("BlockEffect"));
    background.Register<CircleEffect>(QStringLiteral("CircleEffect"));
    background.Register<CrewelScanEffect>(QStringLiteral("CrewelScanEffect"));
    background.Register<SingleScanEffect>(QStringLiteral("SingleScanEffect"));
}
