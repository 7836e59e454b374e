// wizard_art.cpp  the skin's green, its ring motif, a headset or a globe, and the name.
#include "wizard_art.h"

#include "art_kit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <stdexcept>

namespace qv::skingen {
namespace {

// Paints the wizard picture in layers: gradient, light, rings and disc, then a headset or a globe,
// then the texts and a dot. Later layers cover earlier ones, so the order of the calls matters.
// The two drawing helpers place everything by offsets from a centre point. They change the pen and
// brush of the painter they are given and do not restore them, so code after them must set its own
// before drawing shapes.
constexpr double kPi = 3.14159265358979323846;

void DrawHeadset(QPainter& p, QPointF c, const QColor& ink) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 7, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so the
  // headband runs from 20 to 160 degrees over the top.
  p.drawArc(QRectF(c.x() - 40, c.y() - 44, 80, 80), 20 * 16, 140 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(QRectF(c.x() - 48, c.y() - 12, 20, 34), 8, 8);
  p.drawRoundedRect(QRectF(c.x() + 28, c.y() - 12, 20, 34), 8, 8);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
  QPainterPath boom;
  boom.moveTo(c.x() - 38, c.y() + 20);
  boom.cubicTo(c.x() - 36, c.y() + 40, c.x() - 18, c.y() + 44, c.x() - 4, c.y() + 43);
  p.drawPath(boom);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // The dot is centred 2 pixels beyond the boom's end at (-4, 43) and covers its round cap.
  p.drawEllipse(QPointF(c.x() - 2, c.y() + 43), 5, 5);
  // Sound waves rising from the ear cup.
  p.setBrush(Qt::NoBrush);
  // The arcs share the middle of the right ear cup, (38, 5), as their centre. Their radii are 14,
  // 23 and 32 while the opacity falls from 0.85 through 0.6 to 0.35.
  for (int i = 0; i < 3; ++i) {
    p.setPen(QPen(WithAlpha(ink, 0.85 - i * 0.25), 3, Qt::SolidLine, Qt::RoundCap));
    const double r = 14 + i * 9;
    p.drawArc(QRectF(c.x() + 38 - r, c.y() + 5 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
  }
}

void DrawGlobe(QPainter& p, QPointF c, const QColor& ink) {
  const double r = 42;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 4));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(WithAlpha(ink, 0.8), 2.2));
  p.drawEllipse(c, r * 0.45, r);
  p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
  for (double f : {-0.5, 0.0, 0.5}) {
    const double y = c.y() + f * r;
    // Half the chord at this height, so the line ends on the circle: for f = 0.5 it is the root of
    // 42² - 21², about 36.4.
    const double half = std::sqrt(r * r - (f * r) * (f * r));
    p.drawLine(QPointF(c.x() - half, y), QPointF(c.x() + half, y));
  }
  // Connections around the globe: nodes on an orbit, joined to it.
  const double orbit = r + 20;
  for (int i = 0; i < 5; ++i) {
    // Five nodes stand 72 degrees apart, the first turned 0.3 radians from the top. The orbit of
    // 62 plus the node radius of 5 stays inside the 82 pixels between the picture's centre and its
    // side.
    const double a = -kPi / 2 + i * 2 * kPi / 5 + 0.3;
    const QPointF node(c.x() + orbit * std::cos(a), c.y() + orbit * std::sin(a) * 0.9);
    const QPointF edge(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    p.setPen(QPen(WithAlpha(ink, 0.6), 1.6, Qt::DashLine, Qt::RoundCap));
    p.drawLine(edge, node);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(node, 5, 5);
    // A small dark dot on the filled node makes it look like a ring.
    p.setBrush(QColor("#0b3024"));
    p.drawEllipse(node, 2, 2);
    p.setBrush(Qt::NoBrush);
  }
}

}  // namespace

QImage WizardPicture(const std::string& kind) {
  // Checked before drawing, because the later branches treat anything other than "audio" as the
  // network picture.
  if (kind != "audio" && kind != "network") throw std::invalid_argument("unknown wizard " + kind);
  QImage image(kWizardWidth, kWizardHeight, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QRectF all(0, 0, kWizardWidth, kWizardHeight);
  QLinearGradient fill(all.topLeft(), all.bottomRight());
  fill.setColorAt(0, QColor("#1f7a56"));
  fill.setColorAt(0.55, QColor("#115239"));
  fill.setColorAt(1, QColor("#0a2f22"));
  // A new QImage holds undefined pixels, so this opaque fill must cover the whole area before the
  // translucent layers blend with it.
  p.fillRect(all, fill);
  QRadialGradient light(QPointF(40, 60), 180);
  light.setColorAt(0, QColor(255, 255, 255, 40));
  light.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(all, light);
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 4; ++i) {
    // The rings fade from alpha 22 to 10 as their radii grow from 50 to 152. Their centre lies 10
    // pixels beyond the right edge, so only their left parts show.
    p.setPen(QPen(QColor(255, 255, 255, 22 - i * 4), 10));
    p.drawEllipse(QPointF(kWizardWidth + 10, kWizardHeight - 40), 50 + i * 34, 50 + i * 34);
  }
  const QColor ink("#e9fbf1");
  const QPointF centre(kWizardWidth / 2.0, 128);
  // A soft disc behind the picture, like the skin's logo.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 26));
  p.drawEllipse(centre, 66, 66);
  if (kind == "audio")
    DrawHeadset(p, centre, ink);
  else
    DrawGlobe(p, centre, ink);
  const QString title = kind == "audio" ? "Audio Tuning" : "Network Setup";
  DrawLabel(p, QRectF(0, 214, kWizardWidth, 22), Qt::AlignCenter, title, ArtFont(15, QFont::Bold), ink);
  DrawLabel(p, QRectF(0, 236, kWizardWidth, 18), Qt::AlignCenter,
            kind == "audio" ? "Hear and be heard clearly" : "Find the best way through",
            ArtFont(10.5), QColor(233, 251, 241, 190));
  const QFont mark = ArtFont(18, QFont::Bold, 0.6);
  const QRectF markBox(0, 276, kWizardWidth, 24);
  DrawLabel(p, markBox, Qt::AlignCenter, "quorvin", mark, ink);
  // The name is centred, so its right end lies half its width from the middle, and the dot goes 5
  // pixels further. A width of 70 would put it at 82 + 35 + 5 = 122. Measuring must use the font
  // the label is drawn with.
  const double width = QFontMetricsF(mark).horizontalAdvance("quorvin");
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#5ee6a0"));
  p.drawEllipse(QPointF(kWizardWidth / 2.0 + width / 2 + 5, 293), 2.6, 2.6);
  return image;
}

}  // namespace qv::skingen
