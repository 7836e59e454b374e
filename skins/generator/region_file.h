// region_file.h  the window shape as region data: banded rectangles in skin pixels.
#pragma once

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

namespace qv::skingen {

// The rectangles covering the set pixels of `mask` (Format_Grayscale8, non-zero = inside),
// in bands from top to bottom and left to right within a band, each as left, top, right,
// bottom with right and bottom exclusive. Consecutive rows with the same runs share a band.
std::vector<QRect> MaskRectangles(const QImage& mask);

// The "qvin_map.rgn" bytes: 32-byte header (size 32, type 1, count, 16 x count, bounding
// rectangle) followed by the rectangles, all little-endian 32-bit values.
std::string EncodeRegion(const std::vector<QRect>& rectangles);

}  // namespace qv::skingen
