// The names of the flash-border strips ("water borders"): two families of 61 strips each, one
// colour ("wb1") and flash colours ("wb2"), 64 pixels long and as high as the border is thick.
// Header only, so the tool that draws the strips and the resource library share one table.
#pragma once

#include <QString>

namespace WaterBorder {

constexpr int kPatternCount = 61;
constexpr int kStripLength = 64;
constexpr int kMaxThickness = 8;

// The thickness in pixels of pattern `index` (0..60); 0 for any other index.
constexpr int Thickness(int index)
{
    if (index < 0 || index >= kPatternCount)
        return 0;
    // The first index of thickness 2, 3, ..., 8.
    constexpr int firstOf[] = {8, 18, 30, 41, 46, 51, 56};
    int thickness = 1;
    for (int first : firstOf)
        if (index >= first)
            ++thickness;
    return thickness;
}

// "wb1" or "wb2" followed by "_<thickness>_<index>", as the program's resources name the strip.
inline QString Name(int thickness, int index, bool oneColor)
{
    return QStringLiteral("%1_%2_%3")
        .arg(oneColor ? QStringLiteral("wb1") : QStringLiteral("wb2"))
        .arg(thickness)
        .arg(index);
}

// The name of pattern `index` of a family; empty for an index outside 0..60.
inline QString PatternName(int index, bool oneColor)
{
    const int thickness = Thickness(index);
    return thickness == 0 ? QString() : Name(thickness, index, oneColor);
}

} // namespace WaterBorder
