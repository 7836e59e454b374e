// window_shape.cpp  regions are built in bands of identical rows, y-x sorted, so Qt takes
// them in one call instead of one union or subtraction per rectangle.
#include "skin/window_shape.h"

#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "skin/skin_map.h"

namespace qv {
namespace {

constexpr std::uint32_t kRegionHeaderSize = 32;
constexpr std::uint32_t kRegionRectangles = 1;
// Far more than any skin needs (a few hundred pixels square, a few runs per row).
constexpr std::uint32_t kMaxRegionRectangles = 1u << 16;
constexpr std::int32_t kMaxRegionCoordinate = 1 << 16;

std::uint32_t Read32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

struct Span {
  int left;
  int right;  // exclusive
  bool operator==(const Span&) const = default;
};

void RowSpans(const SkinMap& map, int y, int width, unsigned background, std::vector<Span>& out) {
  out.clear();
  const bool rowInMap = y < map.height();
  int x = 0;
  while (x < width) {
    auto kept = [&](int at) {
      return !rowInMap || at >= map.width() || map.RgbAt(at, y) != background;
    };
    while (x < width && !kept(x)) ++x;
    if (x >= width) break;
    const int start = x;
    while (x < width && kept(x)) ++x;
    out.push_back({start, x});
  }
}

}  // namespace

std::optional<QRegion> RegionFromData(const char* data, std::size_t size, std::string* refusal) {
  auto refuse = [&](const char* why) -> std::optional<QRegion> {
    if (refusal) *refusal = why;
    return std::nullopt;
  };
  if (!data || size < kRegionHeaderSize) return refuse("shorter than its header");
  if (Read32(data) != kRegionHeaderSize || Read32(data + 4) != kRegionRectangles)
    return refuse("not a rectangle region");
  const std::uint32_t count = Read32(data + 8);
  if (count == 0) return refuse("no rectangles");  // the window would not show at all
  if (count > kMaxRegionRectangles) return refuse("too many rectangles");
  const std::uint32_t rectangleBytes = Read32(data + 12);
  if (rectangleBytes != 0 && rectangleBytes != 16 * count)
    return refuse("rectangle size disagrees with the count");
  if (count > (size - kRegionHeaderSize) / 16) return refuse("fewer rectangles than counted");

  // The platform writes its regions banded: bands top to bottom, each band's rectangles of
  // one height, left to right without overlap. Only such data can be taken as it is, in one
  // pass; anything else is damaged.
  std::vector<QRect> rects;
  rects.reserve(count);
  int bandTop = 0;
  int bandBottom = 0;
  int lastRight = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* p = data + kRegionHeaderSize + 16 * static_cast<std::size_t>(i);
    const auto left = static_cast<std::int32_t>(Read32(p));
    const auto top = static_cast<std::int32_t>(Read32(p + 4));
    const auto right = static_cast<std::int32_t>(Read32(p + 8));
    const auto bottom = static_cast<std::int32_t>(Read32(p + 12));
    for (const std::int32_t v : {left, top, right, bottom})
      if (v < -kMaxRegionCoordinate || v > kMaxRegionCoordinate)
        return refuse("coordinates out of range");
    if (right <= left || bottom <= top) return refuse("an empty rectangle");
    const bool sameBand = !rects.empty() && top == bandTop;
    if (sameBand) {
      if (bottom != bandBottom) return refuse("rectangles of one band differ in height");
      if (left < lastRight) return refuse("rectangles overlap or are out of order");
      if (left == lastRight) {  // abutting: one wider rectangle, as Qt's banded form wants
        rects.back().setRight(right - 1);
        lastRight = right;
        continue;
      }
    } else if (!rects.empty() && top < bandBottom) {
      return refuse("bands overlap or are out of order");
    }
    bandTop = top;
    bandBottom = bottom;
    lastRight = right;
    rects.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
  }
  QRegion region;
  if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

QRegion RegionFromMap(const SkinMap& map, int width, int height, const SkinColor& background) {
  if (width <= 0 || height <= 0) return {};
  const unsigned key = RgbFromSkinColor(background);
  std::vector<QRect> rects;
  std::vector<Span> band;
  std::vector<Span> row;
  int bandTop = 0;
  auto flush = [&](int bandBottom) {
    for (const Span& span : band)
      rects.emplace_back(span.left, bandTop, span.right - span.left, bandBottom - bandTop);
  };
  for (int y = 0; y < height; ++y) {
    RowSpans(map, y, width, key, row);
    if (y == 0) {
      band = row;
      continue;
    }
    if (row == band) continue;
    flush(y);
    band.swap(row);
    bandTop = y;
  }
  flush(height);
  QRegion region;
  if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace qv
