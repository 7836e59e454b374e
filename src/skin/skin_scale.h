// skin_scale.h  skin pixels on a scaled screen: which skin pixel a pointer position shows.
#pragma once

#include <QPoint>
#include <QPointF>

namespace qv {

// The skin pixel shown by the device pixel under `logical` (a position in the window's
// logical coordinates, which are skin coordinates) at `devicePixelRatio`. A scaled skin is
// sampled at the centres of the device pixels, so this is the pixel the user sees there:
// every device pixel of a key hits the key, none hits its neighbour.
QPoint SkinPixelAt(const QPointF& logical, double devicePixelRatio);

}  // namespace qv
