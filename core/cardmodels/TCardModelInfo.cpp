// Lookups on one card-model record.
#include "core/cardmodels/TCardModelInfo.h"

int32_t TCardModelInfo::MaxRegionsOfType(int regionType) const
{
    switch (regionType) {
    case 0:
        return MaxText;
    case 1:
        return MaxPicture;
    case 2:
        return MaxClock;
    case 3:
        return MaxWatch;
    case 4:
        return MaxFlashText;
    case 5:
        return MaxTiming;
    case 6:
        return MaxTempreture;
    default:
        return 0;
    }
}

int GreyCodeOfLevels(int32_t greyLevels)
{
    switch (greyLevels) {
    case 32:
        return 1;
    case 256:
        return 2;
    default:
        return 0;
    }
}

int32_t GreyLevelsOfCode(int greyCode)
{
    switch (greyCode) {
    case 1:
        return 32;
    case 2:
        return 256;
    default:
        return 0;
    }
}
