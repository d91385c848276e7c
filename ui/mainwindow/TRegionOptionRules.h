// What each control of the region panel does to the selected region or program: the rules of
// the panel's one change handler, apart from the widgets, so tests drive them directly.
#pragma once

#include <QString>

class ProjectDocument;
class TRegionFlashBorder;
class TRegionInfo;

class TRegionOptionRules
{
public:
    // The panel controls' tags.
    enum Tag
    {
        kName = 1,
        kX = 2,
        kY = 3,
        kWidth = 4,
        kHeight = 5,
        kDisplayMode = 6,
        kDisplayStyle = 7,
        kClearMode = 8,
        kSpeed = 9,
        kDelay = 10,
        kBorderEnabled = 11,
        kBorderOneColor = 12,
        kBorderOneColorList = 13,
        kBorderFlashColor = 14,
        kBorderFlashColorList = 15,
        kBorderSpeed = 16,
        kBorderDirection = 17,
        kContinuousLeft = 18,
        kContinuousTop = 19,
    };

    // The display mode whose continuous form the check boxes choose.
    static constexpr int kModeMoveLeft = 3;
    static constexpr int kModeMoveUp = 5;

    // Tags that act on a region node only.
    static bool NeedsRegion(int tag);
    static bool IsBorderTag(int tag) { return tag >= kBorderEnabled && tag <= kBorderFlashColorList; }

    // A non-empty name becomes the region's name through the document, whose rename the
    // region's tree node follows; the region's change callback marks the project modified.
    // An empty one is refused: the text to show back is the region's name. True when the
    // name was stored.
    static bool ApplyName(ProjectDocument& document, TRegionInfo& region, const QString& text,
                          QString& shown);
    // X, Y, width or height through the region's clipping setters; returns the stored value.
    static int ApplyGeometry(TRegionInfo& region, int tag, int value);

    // The border's state from the panel: checked stores the family and pattern of the chosen
    // list, then enables the border; unchecked disables it.
    static void ApplyBorder(TRegionFlashBorder& border, bool enabled, bool oneColor,
                            int oneColorIndex, int flashColorIndex);

    // The enabled states of the border controls.
    struct BorderEnables
    {
        bool Options = false; // both radio buttons, the speed and direction lists
        bool OneColorList = false;
        bool FlashColorList = false;
    };
    static BorderEnables BorderControls(bool enabled, bool oneColor);
};
