// One record of the card-model table: the limits and features of a control-card model in one
// colour mode and grey level.
#pragma once

#include <QString>

#include <cstdint>

struct TCardModelInfo
{
    QString Name;
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    int32_t MaxPixels = 0;
    // 1 single colour, 2 dual colour, 3 full colour.
    int32_t ColorMode = 0;
    // The grey code: 0 no grey levels, 1 for 32 levels, 2 for 256 levels.
    int32_t GreyLevels = 0;
    int64_t CapacityKB = 0;
    int32_t MaxPrograms = 0;
    int32_t MaxRegions = 0;
    bool DynamicBackground = false;
    bool FlashTextEnabled = false;
    int32_t MaxFlashText = 0;
    bool PictureEnabled = false;
    int32_t MaxPicture = 0;
    bool TextEnabled = false;
    int32_t MaxText = 0;
    bool WatchEnabled = false;
    int32_t MaxWatch = 0;
    bool ClockEnabled = false;
    int32_t MaxClock = 0;
    int32_t MaxTiming = 0;
    int32_t MaxTempreture = 0;
    bool AllowOverlap = false;
    // Pixel words of the card files are written high byte first.
    bool BigEndianWords = false;

    bool operator==(const TCardModelInfo&) const = default;
};

// The grey code of a grey-level count as the card-model file gives it, and back.
int GreyCodeOfLevels(int32_t greyLevels);
int32_t GreyLevelsOfCode(int greyCode);
