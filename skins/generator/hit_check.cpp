// hit_check.cpp  column search and key-colour tolerance, as the skin reader does them.
#include "hit_check.h"

#include <algorithm>

namespace qv::skingen {
namespace {

// Repeats on the finished map the search that turns a point into an element, and reports elements
// that cannot be reached. FindElement looks down and up the column for the colour around the
// point, picks the group by that colour and lets HitTest choose among its items; CheckHits runs it
// over the area of each hittable item. At forces alpha to opaque, so colours compare by red, green
// and blue alone.
QRgb At(const QImage& map, int x, int y) { return map.pixel(x, y) | 0xff000000u; }

bool HitTest(const ItemLayout& item, const QImage& map, int x, int y) {
  if (item.kind == Kind::Text) return false;
  if ((item.kind == Kind::Button || item.kind == Kind::SkinChange) && (item.attr & kAttrNoAction))
    return false;
  // Both ends count: a rectangle at x 10 with width 20 takes columns 10 to 30. The key colour
  // still has to match.
  if (item.kind == Kind::DButton) {
    const QRect& r = item.rect;
    if (x < r.x() || x > r.x() + r.width() || y < r.y() || y > r.y() + r.height()) return false;
  }
  return KeyMatches(At(map, x, y), item.key);
}

}  // namespace

const ItemLayout* FindElement(const SkinLayout& layout, const QImage& map, int x, int y,
                              const std::vector<int>& hidden) {
  if (x < 0 || y < 0 || x >= map.width() || y >= map.height()) return nullptr;
  const QRgb c = At(map, x, y);
  int below = -1, above = -1;
  // Rows 0 and height - 1 are not examined, so a colour that runs right up to either of them has
  // no surrounding and finds nothing.
  for (int row = y + 1; row <= map.height() - 2; ++row)
    if (At(map, x, row) != c) {
      below = row;
      break;
    }
  for (int row = y - 1; row >= 1; --row)
    if (At(map, x, row) != c) {
      above = row;
      break;
    }
  if (below < 0 || above < 0) return nullptr;
  const QRgb surrounding = At(map, x, below);
  if (At(map, x, above) != surrounding) return nullptr;
  // The first group with a matching key decides, even when it is hidden or none of its items
  // match; later groups are not tried.
  for (const GroupLayout& group : layout.groups) {
    if (!KeyMatches(surrounding, group.key)) continue;
    if (std::find(hidden.begin(), hidden.end(), group.id) != hidden.end()) return nullptr;
    for (const ItemLayout& item : group.items)
      if (HitTest(item, map, x, y)) return &item;
    return nullptr;
  }
  return nullptr;
}

// Results are compared by address, so the loops must hold references into `layout`; a copied item
// would count as a miss at every pixel.
std::vector<std::string> CheckHits(const SkinLayout& layout, const QImage& map) {
  std::vector<std::string> problems;
  // The account panel starts hidden; its elements are texts and never hit anyway.
  const std::vector<int> hidden{6};
  for (const GroupLayout& group : layout.groups) {
    for (const ItemLayout& item : group.items) {
      if (!item.Hittable()) continue;
      const QRect area = item.HitArea();
      int misses = 0;
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          if (FindElement(layout, map, x, y, hidden) != &item) ++misses;
      if (misses > 0)
        problems.push_back(group.name + "/" + item.name + ": " + std::to_string(misses) +
                           " pixels of its area find another element or none");
    }
  }
  return problems;
}

}  // namespace qv::skingen
