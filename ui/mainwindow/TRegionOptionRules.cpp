/*
 * Static rules that turn panel input into region changes: which tags need a region, how a name and
 * geometry numbers reach the region, and how the border switch and colour choice become the
 * border's state and the border controls' enabled states.
 */
#include "ui/mainwindow/TRegionOptionRules.h"

#include "model/project/ProjectDocument.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/regions/TRegionFlashBorder.h"
#include "model/regions/TRegionInfo.h"

bool TRegionOptionRules::NeedsRegion(int tag)
{
    // Tags 1 to 10 (name through delay) and the two continuous check boxes count; the border tags
    // 11 to 17 fall outside.
    return (tag >= kName && tag <= kDelay) || tag == kContinuousLeft || tag == kContinuousTop;
}

bool TRegionOptionRules::ApplyName(ProjectDocument& document, TRegionInfo& region,
                                   const QString& text, QString& shown)
{
    // An empty name leaves the region untouched, and shown gets the stored name so the edit can be
    // reset to it.
    if (text.isEmpty()) {
        shown = region.Name();
        return false;
    }
    document.RenameRegion(region, text);
    shown = region.Name();
    return true;
}

int TRegionOptionRules::ApplyGeometry(TRegionInfo& region, int tag, int value)
{
    TRegionBaseInfo& base = *region.BaseInfo();
    switch (tag) {
    case kX:
        base.SetX(value);
        // The getter's value is returned so the panel can show what the setter actually kept.
        return base.X();
    case kY:
        base.SetY(value);
        return base.Y();
    case kWidth:
        base.SetWidth(value);
        return base.Width();
    case kHeight:
        base.SetHeight(value);
        return base.Height();
    default:
        // Tags other than the four geometry tags pass the value back unchanged.
        return value;
    }
}

void TRegionOptionRules::ApplyBorder(TRegionFlashBorder& border, bool enabled, bool oneColor,
                                     int oneColorIndex, int flashColorIndex)
{
    // Switching off leaves style and index as they were; switching on always writes both again
    // from the panel.
    if (!enabled) {
        border.SetEnabled(false);
        return;
    }
    if (oneColor) {
        border.SetStyle(1);
        border.SetStyleIndex(oneColorIndex);
    } else {
        border.SetStyle(2);
        border.SetStyleIndex(flashColorIndex);
    }
    border.SetEnabled(true);
}

TRegionOptionRules::BorderEnables TRegionOptionRules::BorderControls(bool enabled, bool oneColor)
{
    BorderEnables states;
    if (!enabled)
        return states;
    states.Options = true;
    states.OneColorList = oneColor;
    states.FlashColorList = !oneColor;
    return states;
}
