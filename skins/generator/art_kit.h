// art_kit.h  small drawing helpers shared by the skin art: fonts, gradients, soft shadows.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace qv::skingen {

// The art's typeface at a pixel size; Liberation Sans matches the program's "Arial".
QFont ArtFont(double pixelSize, int weight = QFont::Normal, double letterSpacing = 0);

QColor Mix(const QColor& a, const QColor& b, double t);  // t = 0 gives a, 1 gives b
QColor WithAlpha(const QColor& colour, double alpha);

// Fills `path` with a vertical gradient over `bounds`.
void FillVertical(QPainter& painter, const QPainterPath& path, const QRectF& bounds,
                  const QColor& top, const QColor& bottom);
QPainterPath RoundedPath(const QRectF& rect, double radius);

// A blurred copy of `path`'s shape, shifted by `offset`, drawn in `colour` under whatever
// comes next: the drop shadows and glows of the art.
void DrawSoftShadow(QPainter& painter, const QPainterPath& path, QPointF offset, double blur,
                    const QColor& colour);

// A top-lit edge: a thin line along the inside of `path`, bright at the top, fading out.
void DrawTopHighlight(QPainter& painter, const QPainterPath& path, const QRectF& bounds,
                      const QColor& colour, double width = 1.0);

// Text centred in `box` (or aligned by `flags`), with `colour`.
void DrawLabel(QPainter& painter, const QRectF& box, int flags, const QString& text,
               const QFont& font, const QColor& colour);

}  // namespace qv::skingen
