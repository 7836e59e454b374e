// skin_map.h  the never-shown map image: exact 24-bit colour reads by position.
#pragma once

#include <QImage>
#include <optional>
#include <vector>

#include "skin/skin_color.h"

namespace qv {

class SkinMap {
 public:
  SkinMap() = default;
  explicit SkinMap(const QImage& image);

  bool IsNull() const { return image_.isNull(); }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

  bool Contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < image_.width() && y < image_.height();
  }
  // The colour as 0xRRGGBB; only for points inside.
  unsigned RgbAt(int x, int y) const {
    if (!palette_.empty()) return palette_[image_.constScanLine(y)[x]];
    return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x] & 0xffffffu;
  }
  // None outside the image.
  std::optional<SkinColor> ColorAt(int x, int y) const;

 private:
  // A map of flat areas has few colours (a GIF map at most 256): it is kept as one byte a
  // pixel with its exact colours beside it, a quarter of the RGB32 words a richer one needs.
  QImage image_;                 // Format_Indexed8 with a palette, else Format_RGB32
  std::vector<unsigned> palette_;  // 0xRRGGBB by index; empty for RGB32
};

SkinColor SkinColorFromRgb(unsigned rgb);
unsigned RgbFromSkinColor(const SkinColor& color);

// Whether the map colour at the point lies within the key colour's tolerance.
bool MapHitsKeyColor(const SkinMap& map, int x, int y, const SkinColor& key);

}  // namespace qv
