// indexed_image.cpp  colours numbered in the order they first appear.
#include "skin/indexed_image.h"

#include <unordered_map>

namespace qv {

QImage IndexedCopyOfRgb32(const QImage& rgb32) {
  constexpr int kMostColours = 256;
  if (rgb32.isNull() || rgb32.format() != QImage::Format_RGB32) return {};
  QImage indexed(rgb32.size(), QImage::Format_Indexed8);
  if (indexed.isNull()) return {};
  std::unordered_map<QRgb, uchar> indexes;
  QList<QRgb> colours;
  for (int y = 0; y < rgb32.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < rgb32.width(); ++x) {
      const QRgb colour = in[x] | 0xff000000u;
      auto found = indexes.find(colour);
      if (found == indexes.end()) {
        if (colours.size() == kMostColours) return {};
        found = indexes.emplace(colour, static_cast<uchar>(colours.size())).first;
        colours.push_back(colour);
      }
      out[x] = found->second;
    }
  }
  indexed.setColorTable(colours);
  return indexed;
}

}  // namespace qv
