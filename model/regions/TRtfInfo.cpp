// The alignments of a rich text.
#include "model/regions/TRtfInfo.h"

void TRtfInfo::SetHorzAlignment(std::uint8_t value)
{
    // Setting the value already held returns before OnChange, so only a real change fires it.
    if (value == mHorzAlignment)
        return;
    mHorzAlignment = value;
    // OnChange is optional; without it the new value is stored silently.
    if (mOnChange)
        mOnChange(this);
}

void TRtfInfo::SetVertAlignment(std::uint8_t value)
{
    if (value == mVertAlignment)
        return;
    mVertAlignment = value;
    if (mOnChange)
        mOnChange(this);
}
