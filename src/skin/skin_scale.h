// skin_scale.h  skin pixels on a scaled screen: which skin pixel a pointer position shows,
// and which device pixels show a region of skin pixels.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRegion>

namespace qv {

// The skin pixel shown by the device pixel under `logical` (a position in the window's
// logical coordinates, which are skin coordinates) at `devicePixelRatio`. A scaled skin is
// sampled at the centres of the device pixels, so this is the pixel the user sees there:
// every device pixel of a key hits the key, none hits its neighbour.
QPoint SkinPixelAt(const QPointF& logical, double devicePixelRatio);

// The device pixels that show the skin pixels of `skinRegion` at `devicePixelRatio`, by the
// rule above: a device pixel belongs when the skin pixel under its centre does. A window
// shaped by this region ends exactly where its scaled picture and its hit tests do.
QRegion DeviceRegion(const QRegion& skinRegion, double devicePixelRatio);

// Whether the window system's own scaling of a logical region (each rectangle's corner and
// size rounded on their own) gives DeviceRegion: true only for whole-number ratios.
bool ScalesRegionsExactly(double devicePixelRatio);

// `skinRegion` grown by one skin pixel on every side: a logical region whose rounded
// scaling covers DeviceRegion, so nothing inside the exact shape is clipped away.
QRegion CoveringRegion(const QRegion& skinRegion);

}  // namespace qv
