// skin_scale.cpp
#include "skin/skin_scale.h"

#include <cmath>

namespace qv {
namespace {

int SkinCoordinate(double logical, double ratio) {
  if (ratio <= 0) ratio = 1;
  // Positions arrive as device pixels divided by the ratio; the small bias undoes the
  // rounding of that division before the device pixel is taken.
  const double device = std::floor(logical * ratio + 1e-6);
  return static_cast<int>(std::floor((device + 0.5) / ratio));
}

}  // namespace

QPoint SkinPixelAt(const QPointF& logical, double devicePixelRatio) {
  return QPoint(SkinCoordinate(logical.x(), devicePixelRatio),
                SkinCoordinate(logical.y(), devicePixelRatio));
}

}  // namespace qv
