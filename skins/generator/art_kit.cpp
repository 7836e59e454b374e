// art_kit.cpp  the helpers; the shadow blur is three box passes, close to a gaussian.
#include "art_kit.h"

#include <QImage>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::skingen {
namespace {

// Helpers that paint artwork with QPainter: fonts, colour mixing, rounded shapes, gradients,
// shadows, highlights and labels. DrawSoftShadow takes the longest path: it paints the shape into
// its own image, copies the alpha to floats, blurs them across and down three times with
// BoxBlurPass, then tints the result. BoxBlurPass replaces each value with the mean of 2 * radius
// + 1 neighbours along one direction, counting those outside the image as zero. Nothing is kept
// between calls, and the helpers that change the painter's pen, font or clip restore it
// afterwards.
void BoxBlurPass(std::vector<float>& values, int width, int height, int radius, bool horizontal) {
  // A second buffer is needed because the running sum still subtracts original values behind the
  // current position.
  std::vector<float> out(values.size(), 0.f);
  const int lines = horizontal ? height : width;
  const int length = horizontal ? width : height;
  for (int line = 0; line < lines; ++line) {
    auto at = [&](int i) -> float& {
      return horizontal ? values[std::size_t(line * width + i)] : values[std::size_t(i * width + line)];
    };
    auto outAt = [&](int i) -> float& {
      return horizontal ? out[std::size_t(line * width + i)] : out[std::size_t(i * width + line)];
    };
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? at(i) : 0.f;
    for (int i = 0; i < length; ++i) {
      outAt(i) = sum / float(2 * radius + 1);
      // Sliding the window costs one subtraction and one addition whatever the radius: with radius
      // 2, going from 5 to 6 drops 3 and adds 8.
      const int leaving = i - radius, entering = i + radius + 1;
      if (leaving >= 0) sum -= at(leaving);
      if (entering < length) sum += at(entering);
    }
  }
  values.swap(out);
}

}  // namespace

QFont ArtFont(double pixelSize, int weight, double letterSpacing) {
  QFont font("Liberation Sans");
  // Qt takes whole pixel sizes above zero, so 0.3 becomes 1 rather than 0.
  font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
  font.setWeight(QFont::Weight(weight));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return font;
}

// Alpha is mixed too. t is not clamped, so keep it from 0 (gives a) to 1 (gives b).
QColor Mix(const QColor& a, const QColor& b, double t) {
  auto lerp = [t](double x, double y) { return x + (y - x) * t; };
  QColor c;
  c.setRgbF(float(lerp(a.redF(), b.redF())), float(lerp(a.greenF(), b.greenF())),
            float(lerp(a.blueF(), b.blueF())), float(lerp(a.alphaF(), b.alphaF())));
  return c;
}

// Scales the alpha the colour already has: 0.5 on a half-transparent colour leaves a quarter.
QColor WithAlpha(const QColor& colour, double alpha) {
  QColor c = colour;
  c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0) * colour.alphaF()));
  return c;
}

QPainterPath RoundedPath(const QRectF& rect, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

void FillVertical(QPainter& painter, const QPainterPath& path, const QRectF& bounds,
                  const QColor& top, const QColor& bottom) {
  // The gradient spans bounds, not the path, so several paths given the same bounds share one run
  // of colour.
  QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  painter.fillPath(path, gradient);
}

void DrawSoftShadow(QPainter& painter, const QPainterPath& path, QPointF offset, double blur,
                    const QColor& colour) {
  // Three passes spread the shape by three radii, and the margin leaves room for that: blur 4
  // reaches 12 pixels and gets 14.
  const int margin = int(std::ceil(blur * 3)) + 2;
  const QRect box = path.boundingRect().translated(offset).toAlignedRect().adjusted(
      -margin, -margin, margin, margin);
  QImage shape(box.size(), QImage::Format_ARGB32_Premultiplied);
  shape.fill(Qt::transparent);
  {
    // The block ends this painter before the pixels are read.
    QPainter p(&shape);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the path into the image, whose origin is the box's corner, and applies the shadow's
    // offset.
    p.translate(-box.topLeft() + offset);
    p.fillPath(path, Qt::white);
  }
  std::vector<float> alpha(std::size_t(box.width() * box.height()));
  for (int y = 0; y < box.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
    for (int x = 0; x < box.width(); ++x) alpha[std::size_t(y * box.width() + x)] = float(qAlpha(row[x]));
  }
  const int radius = std::max(1, int(std::lround(blur)));
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlurPass(alpha, box.width(), box.height(), radius, true);
    BoxBlurPass(alpha, box.width(), box.height(), radius, false);
  }
  QImage shadow(box.size(), QImage::Format_ARGB32);
  for (int y = 0; y < box.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
    for (int x = 0; x < box.width(); ++x) {
      // Coverage 102 under a colour of alpha 0.5 gives 0.2, stored as 51.
      const double a = alpha[std::size_t(y * box.width() + x)] / 255.0 * colour.alphaF();
      row[x] = qRgba(colour.red(), colour.green(), colour.blue(), int(std::lround(a * 255)));
    }
  }
  painter.drawImage(box.topLeft(), shadow);
}

void DrawTopHighlight(QPainter& painter, const QPainterPath& path, const QRectF& bounds,
                      const QColor& colour, double width) {
  QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
  gradient.setColorAt(0, colour);
  // The line has faded out at 45% of the height and stays invisible below.
  gradient.setColorAt(0.45, WithAlpha(colour, 0.0));
  gradient.setColorAt(1, WithAlpha(colour, 0.0));
  painter.save();
  painter.setClipPath(path, Qt::IntersectClip);
  // A stroke is centred on the outline and the clip removes its outer half, so doubling the pen
  // leaves width visible inside.
  painter.strokePath(path, QPen(QBrush(gradient), width * 2));
  painter.restore();
}

void DrawLabel(QPainter& painter, const QRectF& box, int flags, const QString& text,
               const QFont& font, const QColor& colour) {
  painter.save();
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(box, flags, text);
  painter.restore();
}

}  // namespace qv::skingen
