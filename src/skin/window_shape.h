// window_shape.h  the main window's shape: region data from the package, or the map.
#pragma once

#include <QRegion>
#include <cstddef>
#include <optional>
#include <string>

#include "skin/skin_color.h"

namespace qv {

class SkinMap;

inline constexpr const char* kWindowRegionMember = "qvin_map.rgn";

// Region data as the platform writes it: a 32-byte header (size 32, type 1, count n,
// rectangle bytes, bounds) then n banded rectangles, little-endian. None when the data is
// not such a region (wrong header, too short, none, too many or unbanded rectangles), with the
// reason in `refusal` when given.
std::optional<QRegion> RegionFromData(const char* data, std::size_t size,
                                      std::string* refusal = nullptr);

// The rectangle (0, 0, width, height) without the pixels whose map colour is exactly the
// background colour; points outside the map count as another colour.
QRegion RegionFromMap(const SkinMap& map, int width, int height, const SkinColor& background);

}  // namespace qv
