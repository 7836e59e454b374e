// skin_scale.cpp
#include "skin/skin_scale.h"

#include <QRect>
#include <cmath>
#include <vector>

namespace qv {
namespace {

double UsableRatio(double ratio) { return ratio > 0 ? ratio : 1; }

// The skin pixel under the centre of device pixel `device`.
int SkinOfDevice(int device, double ratio) {
  return static_cast<int>(std::floor((device + 0.5) / ratio));
}

int SkinCoordinate(double logical, double ratio) {
  ratio = UsableRatio(ratio);
  // Positions arrive as device pixels divided by the ratio; the small bias undoes the
  // rounding of that division before the device pixel is taken.
  const double device = std::floor(logical * ratio + 1e-6);
  return SkinOfDevice(static_cast<int>(device), ratio);
}

// The first device pixel whose centre lies on skin pixel `edge` or after it. Settled with
// SkinOfDevice itself, so the shape and the hit tests can never disagree by rounding.
int FirstDevicePixel(int edge, double ratio) {
  int device = static_cast<int>(std::ceil(edge * ratio - 0.5));
  while (SkinOfDevice(device - 1, ratio) >= edge) --device;
  while (SkinOfDevice(device, ratio) < edge) ++device;
  return device;
}

}  // namespace

QPoint SkinPixelAt(const QPointF& logical, double devicePixelRatio) {
  return QPoint(SkinCoordinate(logical.x(), devicePixelRatio),
                SkinCoordinate(logical.y(), devicePixelRatio));
}

QRegion DeviceRegion(const QRegion& skinRegion, double devicePixelRatio) {
  const double ratio = UsableRatio(devicePixelRatio);
  if (ratio == 1) return skinRegion;
  // The mapping of edges keeps their order, so the region's bands stay bands and its
  // rectangles stay apart (a gap of one skin pixel is still one device pixel wide at
  // ratios from 1 up); below 1 pixels can merge, so the rectangles are united one by one.
  std::vector<QRect> rects;
  rects.reserve(static_cast<std::size_t>(skinRegion.rectCount()));
  for (const QRect& rect : skinRegion) {
    const int left = FirstDevicePixel(rect.left(), ratio);
    const int top = FirstDevicePixel(rect.top(), ratio);
    const int right = FirstDevicePixel(rect.left() + rect.width(), ratio);
    const int bottom = FirstDevicePixel(rect.top() + rect.height(), ratio);
    if (right > left && bottom > top) rects.emplace_back(left, top, right - left, bottom - top);
  }
  QRegion device;
  if (rects.empty()) return device;
  if (ratio > 1) {
    device.setRects(rects.data(), static_cast<int>(rects.size()));
  } else {
    for (const QRect& rect : rects) device += rect;
  }
  return device;
}

bool ScalesRegionsExactly(double devicePixelRatio) {
  const double ratio = UsableRatio(devicePixelRatio);
  return ratio == std::floor(ratio);
}

QRegion CoveringRegion(const QRegion& skinRegion) {
  // Every rectangle grown by one on each side: the region united with its shifts.
  QRegion wide = skinRegion;
  wide += skinRegion.translated(1, 0);
  wide += skinRegion.translated(-1, 0);
  QRegion covering = wide;
  covering += wide.translated(0, 1);
  covering += wide.translated(0, -1);
  return covering;
}

}  // namespace qv
