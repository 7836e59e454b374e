// hit_check.h  the program's search for the element under the mouse, run on the map at
// build time, so a skin whose map cannot be hit never leaves the build.
#pragma once

#include "skin_layout.h"

#include <QImage>

#include <string>
#include <vector>

namespace qv::skingen {

// The element found at (x, y): the first differing map colours above and below in the
// column must agree and match a visible group's key; then the first of its elements whose
// key colour matches there. Groups with the ids in `hidden` are not visible.
const ItemLayout* FindElement(const SkinLayout& layout, const QImage& map, int x, int y,
                              const std::vector<int>& hidden = {});

// One line per pixel range of an element that does not find that element.
std::vector<std::string> CheckHits(const SkinLayout& layout, const QImage& map);

}  // namespace qv::skingen
