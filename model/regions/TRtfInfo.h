// The alignments of a rich text: kept by text regions and by rich-text picture entries.
#pragma once

#include "core/settings/ChangeHandler.h"
#include "render/richtext/TVertAlignment.h"

#include <cstdint>

class TRtfInfo
{
public:
    TRtfInfo() = default;

    std::uint8_t HorzAlignment() const { return mHorzAlignment; }
    void SetHorzAlignment(std::uint8_t value);
    std::uint8_t VertAlignment() const { return mVertAlignment; }
    void SetVertAlignment(std::uint8_t value);

    const TChangeHandler& OnChange() const { return mOnChange; }
    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }

private:
    std::uint8_t mHorzAlignment = 0;
    std::uint8_t mVertAlignment = vaCenter;
    TChangeHandler mOnChange;
};
