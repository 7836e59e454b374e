// scene.h  the whole skin drawn in one picture, every element at rest or some changed.
#pragma once

#include "element_art.h"
#include "skin_layout.h"

#include <QImage>

#include <map>
#include <utility>

namespace qv::skingen {

// Elements drawn in another state than at rest, by (group id, element id).
using StateOverrides = std::map<std::pair<int, int>, ArtState>;

// The skin's picture (Format_RGB32): body, panels, then the elements in description order.
QImage RenderScene(const SkinLayout& layout, const StateOverrides& overrides = {});

// One element alone on a transparent picture of the skin's size (Format_ARGB32).
QImage RenderAlone(const SkinLayout& layout, const ItemLayout& item, const ArtState& state);

// The map: background colour outside the outline, the body colour inside, each group's
// rectangle in its key colour and each element's area in its own, all exact.
QImage RenderMap(const SkinLayout& layout, const QImage& outlineMask);

}  // namespace qv::skingen
