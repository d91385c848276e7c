// The regions the screenshots show: a region of the given size over a preview without widgets,
// its content picture ready to draw on.
#pragma once

#include "model/regions/TRegionInfo.h"
#include "tests/model/FakeRegionPreview.h"

#include <QImage>

#include <memory>

template <class Region>
std::unique_ptr<Region> MakeScreenshotRegion(int width, int height)
{
    TRegionBaseInfo source(nullptr);
    source.SetWidth(width);
    source.SetHeight(height);
    auto preview = std::make_unique<FakeRegionPreview>();
    preview->content = QImage(width, height, QImage::Format_ARGB32);
    return std::make_unique<Region>(std::move(preview), 4096, 4096, &source);
}
