// skin_map.cpp  the map: palette indexes when it has few colours, else RGB32 words.
#include "skin/skin_map.h"

#include "skin/indexed_image.h"

namespace qv {

SkinMap::SkinMap(const QImage& image) {
  if (image.isNull()) return;
  QImage rgb;
  if (image.format() == QImage::Format_RGB32) {
    rgb = image;
  } else {
    // Composite over black rather than keep stray alpha bits in the colour reads.
    rgb = QImage(image.size(), QImage::Format_RGB32);
    rgb.fill(Qt::black);
    QImage source = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
      auto* out = reinterpret_cast<QRgb*>(rgb.scanLine(y));
      for (int x = 0; x < source.width(); ++x)
        out[x] = qAlpha(in[x]) == 0 ? qRgb(0, 0, 0) : (in[x] | 0xff000000u);
    }
  }
  image_ = IndexedCopyOfRgb32(rgb);
  if (image_.isNull()) {
    image_ = rgb;
    return;
  }
  for (const QRgb colour : image_.colorTable()) palette_.push_back(colour & 0xffffffu);
}

std::optional<SkinColor> SkinMap::ColorAt(int x, int y) const {
  if (!Contains(x, y)) return std::nullopt;
  return SkinColorFromRgb(RgbAt(x, y));
}

SkinColor SkinColorFromRgb(unsigned rgb) {
  return {static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
          static_cast<int>(rgb & 0xff)};
}

unsigned RgbFromSkinColor(const SkinColor& color) {
  return (static_cast<unsigned>(color.red & 0xff) << 16) |
         (static_cast<unsigned>(color.green & 0xff) << 8) | static_cast<unsigned>(color.blue & 0xff);
}

bool MapHitsKeyColor(const SkinMap& map, int x, int y, const SkinColor& key) {
  if (!map.Contains(x, y)) return false;
  return KeyColorMatches(SkinColorFromRgb(map.RgbAt(x, y)), key);
}

}  // namespace qv
