// The stock images of the program: the flash-border strips ("water borders") from the program's
// resources, one strip per pattern of the one-colour and flash-colour families.
#pragma once

#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedBitmap.h"

#include <QString>

#include <memory>

class ResourceHelper
{
public:
    ResourceHelper() = delete;

    // The strip named "wb1" (one colour) or "wb2" followed by "_<thickness>_<index>", as an
    // opaque 32-bit frame; null when the program has no strip of that name.
    static std::unique_ptr<TLedBitmap> LoadWaterBorderBitmap(int thickness, int index,
                                                             bool oneColor);
    // The four side images of a strip: as loaded (top), turned by 180 degrees (bottom), by 270
    // (left) and by 90 (right), clockwise; an empty list when the strip is missing.
    static TAutoFreeList<TLedBitmap> GetWaterBorderBitmaps(int thickness, int index, bool oneColor);
    // The four side images of any strip, in the order above; exact quarter turns.
    static TAutoFreeList<TLedBitmap> TurnStrip(const QImage& strip);
    // `image` turned clockwise by 90, 180 or 270 degrees, pixel for pixel.
    static QImage Turned(const QImage& image, int degrees);

    // The resource name of pattern `index` (0..60) of a border family: `style` 1 is the
    // one-colour family, any other value the flash-colour family; empty for another index.
    static QString GetBorderResourceName(int style, int index);
    // The pattern strip of (`style`, `index`); null when the name is empty or the strip missing.
    static std::unique_ptr<TLedBitmap> GetBorderBitmap(int style, int index);
};
