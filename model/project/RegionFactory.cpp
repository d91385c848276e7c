// Regions made by type code from the kinds' table.
#include "model/project/RegionFactory.h"

#include "model/regions/RegionKinds.h"

namespace RegionFactory {

std::unique_ptr<TRegionInfo> Create(int regionType, std::unique_ptr<IRegionPreview> preview,
                                    int maxHeight, int maxWidth, const TRegionBaseInfo* place)
{
    const TRegionKind* kind = RegionKinds::Find(regionType);
    return kind ? kind->Create(std::move(preview), maxHeight, maxWidth, place) : nullptr;
}

} // namespace RegionFactory
