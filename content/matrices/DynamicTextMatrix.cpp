// Flash text: the region's text effect made, its icons converted and its records gathered.
#include "content/matrices/DynamicTextMatrix.h"

#include "content/matrices/ClockMatrix.h"
#include "core/color/TColorFilter.h"
#include "core/settings/TMonitorInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "core/language/TextSection.h"

#include <algorithm>

void DynamicTextMatrix::FillFromEffect(MatrixBase& matrix, const DynamicEffect& effect,
                                       DynamicBinaryMatrixInfo& result, TLedColor background,
                                       int colorMode)
{
    // The constructor always creates the word lists, so this is never null; one list is appended
    // per icon, keeping the same order as effect.Icons().
    WordLists& words = *result.IconWords();
    for (const TLedBitmap* icon : effect.Icons()) {
        // A picture drawn on a transparent image would convert its transparent pixels as they
        // are: it is laid on the background first.
        QImage opaque = *icon;
        MakeOpaqueOnBackground(opaque);
        words.Add(std::make_unique<WordList>(matrix.ConvertFrame(opaque, background, colorMode)));
    }
    // Assigning replaces any earlier elements and icons, and the loci are cleared below, so a
    // second fill does not stack records onto the first.
    result.Elements() = QList<ELEMENTPARADCB>(effect.Elements().begin(), effect.Elements().end());
    result.Icons() = QList<ICOPARADCB>(effect.IconRecords().begin(), effect.IconRecords().end());
    result.Loci().clear();
    for (const LocusList& loci : effect.Loci())
        result.Loci().append(QList<LOCUSPARADCB>(loci.begin(), loci.end()));
    // The frame count is clamped to 16 bits: 70000 becomes 65535 and -3 becomes 0.
    result.SetFrameCount(quint16(std::clamp(effect.FrameCount(), 0, 0xFFFF)));
}

DynamicTextSource DynamicTextMatrix::SourceOf(const TFlashTextRegionInfo& region)
{
    DynamicTextSource source;
    source.RegionName = region.Name();
    source.Rect = region.GetRect();
    source.Border = ClockMatrix::BorderOf(region);
    source.Font = region.Font();
    source.FontColor = TLedColor::Create(region.FontColor());
    source.Text = region.Text();
    source.Style = region.DisplayInfo()->Style();
    source.Speed = region.DisplayInfo()->GetSpeed();
    source.Delay = region.DisplayInfo()->GetDelay();
    return source;
}

DynamicEffectLimits DynamicTextMatrix::LimitsOf(const TMonitorInfo* monitor)
{
    // With no monitor, default limits are returned; otherwise the limits come from the card model
    // of that monitor.
    return monitor ? DynamicEffectLimits::FromCardModel(monitor->GetCardModelInfo())
                   : DynamicEffectLimits{};
}

std::unique_ptr<BinaryMatrixInfo> DynamicTextMatrix::Build(const MatrixSource& source,
                                                           quint8 colorMode, const QRect&)
{
    const DynamicTextSource* region = MatrixSourceAs<DynamicTextSource>(source);
    // Only a DynamicTextSource is accepted, and any other source returns null; the bounds argument
    // is ignored because the region's own rectangle is used.
    if (!region)
        return nullptr;
    const QString& name = region->RegionName;
    auto result = std::make_unique<DynamicBinaryMatrixInfo>(false);
    result->SetSpeed(ToByteField(
        region->Speed,
        TextSection::Messages().Text(QStringLiteral("Comm.FieldSpeed"), QStringLiteral(u"速度")),
        name));
    // Speed, stay and the region's rectangle and border are set on the result before the effect is
    // made.
    result->SetStay(StayByte(region->Delay, name));
    SetRegionFrame(*result, region->Rect, region->Border, colorMode, name);

    DynamicTextParams params;
    params.RegionName = name;
    params.Rect = TLedRect::CreateFromRect(region->Rect);
    // A disabled border gives the effect a width of 0, whatever Width holds; for example, Enabled
    // false with Width 2 passes 0.
    params.BorderWidth = region->Border.Enabled ? region->Border.Width : 0;
    params.Font = region->Font;
    params.FontColor = region->FontColor;
    params.Text = region->Text;
    // The effect gets the whole colour filter, while the icons are converted over that same
    // filter's background colour.
    params.Filter = ColorFilter();
    // An unknown style raises the effects manager's lookup error, which ends the build.
    const auto effect = EffectsManager::GetEffectsManager().MakeTextEffect(params, region->Style,
                                                                           LimitsOf(Monitor()));
    FillFromEffect(*this, *effect, *result, ColorFilter().BackgroundColor(),
                   colorMode);
    return result;
}
