// Makes an empty region of a stored type code, as the kinds' table (RegionKinds) says.
#pragma once

#include "model/regions/TRegionInfo.h"

#include <memory>

namespace RegionFactory {

// A new region of that kind with the given control (may be null); null for a type code this
// program does not know (its rows are skipped on loading). `place` (may be null) gives the new
// region's name, position and size.
std::unique_ptr<TRegionInfo> Create(int regionType, std::unique_ptr<IRegionPreview> preview,
                                    int maxHeight, int maxWidth,
                                    const TRegionBaseInfo* place = nullptr);

} // namespace RegionFactory
