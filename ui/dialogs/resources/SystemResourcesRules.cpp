// The stock-picture picker's rules and the program's stock library.
#include "ui/dialogs/resources/SystemResourcesRules.h"

#include "model/resources/ResourceHelper.h"

namespace {

class StockLibrary : public ResourceLibrary
{
public:
    std::vector<QImage> LoadImages(int category) const override
    {
        std::vector<QImage> images;
        // Each bitmap the helper returns is copied into the vector as a QImage.
        for (const TLedBitmap* bitmap : ResourceHelper::LoadLibraryImages(category))
            images.push_back(*bitmap);
        return images;
    }
    bool LoadImage(int category, int n, QByteArray& bytes) const override
    {
        // Only a return value of 1 counts as loaded.
        return ResourceHelper::LoadLibraryImage(category, n, bytes) == 1;
    }
    bool IsAnimated(int category) const override { return ResourceHelper::IsGifCategory(category); }
};

} // namespace

const ResourceLibrary& ResourceLibrary::Stock()
{
    // One stock library, built on first use and shared by every caller.
    static const StockLibrary library;
    return library;
}

bool SystemResourcesRules::Hover(int index, QByteArray& bytes)
{
    // Hovering again over the index already previewed loads nothing.
    if (index < 0 || index == mPreviewIndex)
        return false;
    // The index is stored before loading, so an index that fails to load is not tried again while
    // the pointer stays on it. On failure bytes is left as it was.
    mPreviewIndex = index;
    QByteArray loaded;
    if (!mLibrary.LoadImage(mCategory, index, loaded) || loaded.isEmpty())
        return false;
    bytes = std::move(loaded);
    return true;
}
