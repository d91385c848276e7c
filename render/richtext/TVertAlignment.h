// Vertical placement of a page's text in its region, as the regions store it beside the text.
#pragma once

#include <cstdint>

enum TVertAlignment : std::uint8_t { vaTop = 0, vaCenter = 1, vaBottom = 2 };
