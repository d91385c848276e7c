// The grey codes of card-model records.
#include "core/cardmodels/TCardModelInfo.h"

int GreyCodeOfLevels(int32_t greyLevels)
{
    // Any count other than 32 or 256, zero included, gives code 0.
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
    // Codes other than 1 and 2 give 0, so only 0, 32 and 256 survive a round trip.
    switch (greyCode) {
    case 1:
        return 32;
    case 2:
        return 256;
    default:
        return 0;
    }
}
