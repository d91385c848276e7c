// The region kinds by type code.
#include "model/project/RegionFactory.h"

#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"

namespace RegionFactory {

namespace {
template <typename T>
std::unique_ptr<TRegionInfo> Make(std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                  int maxWidth, const TRegionBaseInfo* place)
{
    return std::make_unique<T>(std::move(preview), maxHeight, maxWidth, nullptr, place);
}
} // namespace

std::unique_ptr<TRegionInfo> Create(int regionType, std::unique_ptr<IRegionPreview> preview,
                                    int maxHeight, int maxWidth, const TRegionBaseInfo* place)
{
    switch (regionType) {
    case rtText:
        return Make<TTextRegionInfo>(std::move(preview), maxHeight, maxWidth, place);
    case rtPicture:
        return Make<TPictureRegionInfo>(std::move(preview), maxHeight, maxWidth, place);
    case rtClock:
        return Make<TClockRegionInfo>(std::move(preview), maxHeight, maxWidth, place);
    case rtWatch:
        return Make<TWatchRegionInfo>(std::move(preview), maxHeight, maxWidth, place);
    case rtFlashText:
        return Make<TFlashTextRegionInfo>(std::move(preview), maxHeight, maxWidth, place);
    case rtTiming:
        return Make<TTimingRegionInfo>(std::move(preview), maxHeight, maxWidth, place);
    case rtTempreture:
        return Make<TTempretureRegionInfo>(std::move(preview), maxHeight, maxWidth, place);
    default:
        return nullptr;
    }
}

} // namespace RegionFactory
