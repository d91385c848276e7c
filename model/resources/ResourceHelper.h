// The stock images of the program: the pictures of the stock library (ten categories, eight of
// still pictures and two of animated GIFs, made at build time and served from the program's
// picture module) and the flash-border strips ("water borders") from the program's resources,
// one strip per pattern of the one-colour and flash-colour families.
#pragma once

#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedBitmap.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class ResourceHelper
{
public:
    ResourceHelper() = delete;

    static constexpr int kCategoryCount = 10;
    static constexpr int kLibraryImageSize = 128;
    static constexpr std::uint8_t kNoCategory = 255;

    // "library_0_0" .. "library_0_7", "library_1_0", "library_1_1"; empty for another number.
    static QString GetLibraryName(int category);
    // The number of pictures of a category (0 for another number).
    static int GetLibraryCount(int category);
    // Categories 8 and 9 hold animated GIFs.
    static bool IsGifCategory(int category);
    // A stored picture name is "<label>_<category>_<index>": exactly three parts, else 255 / -1.
    static std::uint8_t GetCategoryFromName(const QString& name);
    static int GetIndexFromName(const QString& name);

    // The picture module: the file bytes of picture `number` - 1 of the category named
    // `name` ("library_0_3_12" with 13): 1 when written into `stream`, 0 otherwise. Reads only
    // the program's own resources, so any thread may call it.
    static int LoadRes(const QString& name, int number, QByteArray& stream);
    // Picture n of a category: 1 when `stream` holds it.
    static int LoadLibraryImage(int category, int n, QByteArray& stream);
    // The picture of a stored three-part name; false for any other name or a missing picture.
    static bool LoadImageByName(const QString& name, QByteArray& stream);
    // Every picture of a category as a 128 x 128 bitmap (the first frame of a GIF), centred and
    // cut when of another size; a picture that fails leaves an empty (black) bitmap, so the
    // list always holds the category's count. Empty for another category.
    static TAutoFreeList<TLedBitmap> LoadLibraryImages(int category);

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
