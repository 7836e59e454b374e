// icons.cpp  stroked outlines with round caps; the handset is a filled shape.
#include "icons.h"

#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <stdexcept>

namespace qv::skingen {
namespace {

// Draws one named icon from fixed coordinates on a 24-unit grid. DrawIcon saves the painter, maps
// the grid onto the box, sets a round-capped pen without a brush and runs the branch for the name.
// Branches with solid parts swap the pen for a brush; the caller's painter state comes back at the
// end and also before the throw. Handset and Gear supply the two larger shapes as paths.
constexpr double kPi = 3.14159265358979323846;

QPainterPath Handset() {
  // A receiver lying on the diagonal: the handle is a quarter circle, ear and mouth pieces
  // sit at its ends and point towards its centre.
  QPainterPath handle;
  const QPointF centre(17.5, 6.5);
  const double radius = 11.0;
  const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  // Qt counts angles anticlockwise from three o'clock, so 180 to 270 runs from (6.5, 6.5) to
  // (17.5, 17.5). Both ends fall inside a pad.
  handle.arcMoveTo(circle, 180);
  handle.arcTo(circle, 180, 90);
  QPainterPathStroker stroker;
  stroker.setWidth(4.4);
  stroker.setCapStyle(Qt::RoundCap);
  // Stroking turns the bare arc into an area 4.4 units wide, which can be merged with the pads and
  // filled.
  QPainterPath shape = stroker.createStroke(handle);
  QPainterPath pads;
  pads.addRoundedRect(QRectF(4.2, 2.6, 6.8, 5.8), 2.4, 2.4);
  pads.addRoundedRect(QRectF(15.6, 13.0, 5.8, 6.8), 2.4, 2.4);
  // Paths fill by the odd-even rule by default, so without the union the overlaps of handle and
  // pads would show as holes.
  shape = shape.united(pads).simplified();
  // The shape spans about 4.2 to 21.4 across and 2.6 to 19.8 down, with its middle at (12.8,
  // 11.2). The shift brings that to (12, 12.2), close to the grid's centre.
  return QTransform::fromTranslate(-0.8, 1.0).map(shape);
}

// Walks once round the centre with four points per tooth: up from radius 6.9 to 9.4, across the
// tip, and down again. Teeth are 0.785 radians apart and 0.6 wide at the root, so the line to the
// next tooth spans the remaining 0.185. The circle is a subpath of its own and appears as the hub.
QPainterPath Gear() {
  QPainterPath gear;
  const QPointF c(12, 12);
  const int teeth = 8;
  for (int i = 0; i < teeth; ++i) {
    const double a = i * 2 * kPi / teeth;
    const double points[4][2] = {{a - 0.30, 6.9}, {a - 0.17, 9.4}, {a + 0.17, 9.4}, {a + 0.30, 6.9}};
    for (int k = 0; k < 4; ++k) {
      const QPointF p(c.x() + points[k][1] * std::cos(points[k][0]),
                      c.y() + points[k][1] * std::sin(points[k][0]));
      // Only the very first point starts the subpath; another moveTo would split the rim into
      // loose teeth.
      if (i == 0 && k == 0)
        gear.moveTo(p);
      else
        gear.lineTo(p);
    }
  }
  gear.closeSubpath();
  gear.addEllipse(c, 3.0, 3.0);
  return gear;
}

}  // namespace

void DrawIcon(QPainter& painter, const std::string& name, const QRectF& box, const QColor& ink,
              double weight) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.topLeft());
  // The pen is scaled along with the shape: 1.9 units become 3.8 pixels in a 48-pixel box. A box
  // that is not square stretches the icon.
  painter.scale(box.width() / 24.0, box.height() / 24.0);
  QPen pen(ink, 1.9 * weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  QPainterPath path;
  if (name == "phone" || name == "hangup") {
    QPainterPath shape = Handset();
    if (name == "hangup") {
      // Turned so that both pieces hang down: the receiver put back on its cradle.
      QTransform turn;
      // Qt applies these steps to a point in reverse order: the grid's centre moves to the origin,
      // the shape turns clockwise by 135 degrees, and it lands one unit below the middle.
      turn.translate(12, 13);
      turn.rotate(135);
      turn.translate(-12, -12);
      shape = turn.map(shape);
    }
    // These two icons are filled without a pen, so `weight` does not affect them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(shape);
  } else if (name == "backspace") {
    path.moveTo(9.2, 5.5);
    path.lineTo(19, 5.5);
    path.quadTo(20.5, 5.5, 20.5, 7);
    path.lineTo(20.5, 17);
    path.quadTo(20.5, 18.5, 19, 18.5);
    path.lineTo(9.2, 18.5);
    path.lineTo(3.2, 12);
    path.closeSubpath();
    path.moveTo(11.8, 9.2);
    path.lineTo(17.2, 14.8);
    path.moveTo(17.2, 9.2);
    path.lineTo(11.8, 14.8);
    painter.drawPath(path);
  } else if (name == "contacts") {
    painter.drawRoundedRect(QRectF(5.5, 3.2, 13.5, 17.6), 2.6, 2.6);
    painter.drawEllipse(QPointF(12.25, 9.6), 2.6, 2.6);
    path.moveTo(8.3, 16.8);
    path.cubicTo(8.6, 14.3, 10.2, 13.4, 12.25, 13.4);
    path.cubicTo(14.3, 13.4, 15.9, 14.3, 16.2, 16.8);
    path.moveTo(3.6, 7.5);
    path.lineTo(5.5, 7.5);
    path.moveTo(3.6, 12);
    path.lineTo(5.5, 12);
    path.moveTo(3.6, 16.5);
    path.lineTo(5.5, 16.5);
    painter.drawPath(path);
  } else if (name == "wallet") {
    painter.drawRoundedRect(QRectF(3.5, 6.5, 17, 13), 2.6, 2.6);
    path.moveTo(5.5, 6.5);
    path.lineTo(15.5, 3.6);
    path.lineTo(16.6, 6.5);
    painter.drawPath(path);
    painter.drawRoundedRect(QRectF(14.2, 10.8, 6.3, 4.6), 1.6, 1.6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(16.7, 13.1), 1.0, 1.0);
  } else if (name == "settings") {
    painter.drawPath(Gear());
  } else if (name == "help") {
    painter.drawEllipse(QPointF(12, 12), 9, 9);
    path.moveTo(9.4, 9.6);
    path.cubicTo(9.4, 7.6, 10.8, 6.7, 12.2, 6.7);
    path.cubicTo(13.8, 6.7, 15.0, 7.8, 15.0, 9.3);
    path.cubicTo(15.0, 11.5, 12.2, 11.6, 12.2, 14.0);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // The hook ends at y 14.0, or 14.95 with its round cap at weight 1, and the dot begins at
    // 15.85. Much heavier strokes close that gap.
    painter.drawEllipse(QPointF(12.2, 17.1), 1.25, 1.25);
  } else if (name == "mic") {
    painter.drawRoundedRect(QRectF(9, 3, 6, 11.5), 3, 3);
    const QRectF arc(6, 5.5, 12, 12);
    path.arcMoveTo(arc, 180);
    // The sweep passes through the bottom of the circle at (12, 17.5), exactly where the stem
    // starts.
    path.arcTo(arc, 180, 180);
    path.moveTo(12, 17.5);
    path.lineTo(12, 20.5);
    path.moveTo(9, 20.5);
    path.lineTo(15, 20.5);
    painter.drawPath(path);
  } else if (name == "speaker") {
    path.moveTo(3.8, 9.4);
    path.lineTo(7.6, 9.4);
    path.lineTo(12, 5.4);
    path.lineTo(12, 18.6);
    path.lineTo(7.6, 14.6);
    path.lineTo(3.8, 14.6);
    path.closeSubpath();
    // Both waves share the centre (13.5, 12) and reach 42 degrees above and below the horizontal.
    // Without arcMoveTo, arcTo would draw a line joining each arc to the previous point.
    for (double r : {4.0, 7.6}) {
      const QRectF arc(12 - r + 1.5, 12 - r, 2 * r, 2 * r);
      path.arcMoveTo(arc, -42);
      path.arcTo(arc, -42, 84);
    }
    painter.drawPath(path);
  } else if (name == "chevron") {
    path.moveTo(7.5, 9.8);
    path.lineTo(12, 14.3);
    path.lineTo(16.5, 9.8);
    painter.drawPath(path);
  } else if (name == "history") {
    const QRectF arc(4, 4, 16, 16);
    path.arcMoveTo(arc, 165);
    // The negative sweep runs clockwise from 165 degrees to 225, leaving a 60-degree gap on the
    // left. The arrowhead below covers the arc's start, so the arrow points backwards into the
    // gap.
    path.arcTo(arc, 165, -300);
    path.moveTo(12, 8);
    path.lineTo(12, 12.3);
    path.lineTo(15, 14.2);
    painter.drawPath(path);
    QPainterPath head;
    head.moveTo(1.9, 8.9);
    head.lineTo(6.6, 8.9);
    head.lineTo(4.0, 13.0);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(head);
  } else if (name == "theme") {
    painter.drawEllipse(QPointF(12, 12), 7.5, 7.5);
    QPainterPath half;
    half.moveTo(12, 4.5);
    // From the top, 180 degrees anticlockwise covers the left half; closing the path adds the
    // straight edge down the middle.
    half.arcTo(QRectF(4.5, 4.5, 15, 15), 90, 180);
    half.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(half);
  } else if (name == "minimize") {
    path.moveTo(7, 12.5);
    path.lineTo(17, 12.5);
    painter.drawPath(path);
  } else if (name == "close") {
    path.moveTo(7.8, 7.8);
    path.lineTo(16.2, 16.2);
    path.moveTo(16.2, 7.8);
    path.lineTo(7.8, 16.2);
    painter.drawPath(path);
  } else if (name == "plus") {
    path.moveTo(12, 6);
    path.lineTo(12, 18);
    path.moveTo(6, 12);
    path.lineTo(18, 12);
    painter.drawPath(path);
  } else {
    painter.restore();
    throw std::invalid_argument("unknown icon " + name);
  }
  painter.restore();
}

}  // namespace qv::skingen
