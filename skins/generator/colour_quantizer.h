// colour_quantizer.h  reduces true-colour art to a GIF palette of at most 256 colours.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace qv::skingen {

// A palette for all `images` together: their exact colours when there are few enough,
// otherwise a median cut refined by a few k-means rounds. Alpha is ignored.
std::vector<QRgb> BuildPalette(const std::vector<QImage>& images, int maxColours = 256);

// Each pixel of `image` as the index of the nearest palette colour.
std::vector<std::uint8_t> MapToPalette(const QImage& image, const std::vector<QRgb>& palette);

}  // namespace qv::skingen
