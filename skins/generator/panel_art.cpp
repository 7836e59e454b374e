// panel_art.cpp  the body, the display glass, entry fields, rules, glyphs and labels.
#include "panel_art.h"

#include "art_kit.h"
#include "icons.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QLinearGradient>
#include <QRadialGradient>

namespace qv::skingen {
namespace {

// Called before DrawPanel saves the painter, so a bad rectangle throws with nothing to restore.
// The entries are read as doubles, so fractional positions are kept.
QRectF PanelRect(const QJsonObject& panel) {
  const QJsonArray a = panel.value("rect").toArray();
  if (a.size() != 4) throw LayoutError("a panel needs \"rect\": [x, y, width, height]");
  return QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
}

// The panel holds the name of a theme colour, not the colour itself, and a panel without `key`
// uses the name in `fallback`. Theme::Color throws LayoutError when the theme has no such name.
QColor PanelColour(const QJsonObject& panel, const Theme& theme, const char* key, const char* fallback) {
  return theme.Color(panel.value(key).toString(fallback).toStdString().c_str());
}

void DrawDisplay(QPainter& p, const QRectF& r, double radius, const Theme& t) {
  // Bezel, then the glass inset into it, lit from above, with a faint gloss on its upper part.
  const QPainterPath bezel = RoundedPath(r, radius);
  DrawSoftShadow(p, bezel, QPointF(0, 1.5), 2.5, t.Color("lcd_shadow"));
  FillVertical(p, bezel, r, t.Color("lcd_bezel_top"), t.Color("lcd_bezel_bottom"));
  // The glass is inset by 4 pixels and its radius drops by 4 as well, which keeps the two curves
  // concentric: a radius of 16 gives 12 here, and 12.5 for the rim drawn half a pixel further out.
  const QRectF glass = r.adjusted(4, 4, -4, -4);
  const QPainterPath glassPath = RoundedPath(glass, radius - 4);
  FillVertical(p, glassPath, glass, t.Color("lcd_top"), t.Color("lcd_bottom"));
  p.save();
  // The gloss and the inner shadow are built from the square corners of `glass`, so without this
  // clip they would spill over the bezel at the rounded corners.
  p.setClipPath(glassPath);
  QPainterPath gloss;
  gloss.moveTo(glass.topLeft());
  gloss.lineTo(glass.topRight());
  gloss.lineTo(glass.right(), glass.top() + glass.height() * 0.22);
  // The lower edge runs from right to left. None of its points lies below 34% of the height, so
  // the curve stays above the level where the gradient has faded to nothing.
  gloss.cubicTo(glass.right() - glass.width() * 0.3, glass.top() + glass.height() * 0.34,
                glass.left() + glass.width() * 0.35, glass.top() + glass.height() * 0.18,
                glass.left(), glass.top() + glass.height() * 0.30);
  gloss.closeSubpath();
  QLinearGradient shine(glass.topLeft(), QPointF(glass.left(), glass.top() + glass.height() * 0.34));
  shine.setColorAt(0, t.Color("lcd_gloss"));
  shine.setColorAt(1, WithAlpha(t.Color("lcd_gloss"), 0));
  p.fillPath(gloss, shine);
  // Inner shadow along the top edge: the glass sits below the bezel.
  QLinearGradient shade(glass.topLeft(), QPointF(glass.left(), glass.top() + 6));
  shade.setColorAt(0, t.Color("lcd_inner_shadow"));
  shade.setColorAt(1, WithAlpha(t.Color("lcd_inner_shadow"), 0));
  p.fillRect(QRectF(glass.left(), glass.top(), glass.width(), 6), shade);
  p.restore();
  // Stroked after restore() because the rim lies just outside the glass, where the clip would cut
  // it away.
  p.strokePath(RoundedPath(glass.adjusted(-0.5, -0.5, 0.5, 0.5), radius - 3.5),
               QPen(t.Color("lcd_rim"), 1.0));
  DrawTopHighlight(p, bezel, r, t.Color("lcd_bezel_highlight"), 1.0);
}

void DrawField(QPainter& p, const QRectF& r, double radius, const Theme& t) {
  const QPainterPath path = RoundedPath(r, radius);
  DrawSoftShadow(p, path, QPointF(0, 1), 1.6, t.Color("field_shadow"));
  p.fillPath(path, t.Color("field_fill"));
  // The half-pixel inset puts the 1-pixel pen on whole pixels: for a left edge at 10 the line is
  // centred on 10.5 and fills 10 to 11.
  p.strokePath(RoundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5), QPen(t.Color("field_border"), 1));
}

}  // namespace

// The inset reads left, top, right, bottom and counts as zero unless it has four entries: a width
// of 300 with side insets of 6 and 10 leaves a body 284 wide. DrawBody works out the same body,
// radius and bumps for itself, so change both together or the mask no longer fits the painted
// shell.
QPainterPath OutlinePath(const SkinLayout& layout) {
  const QJsonArray inset = layout.outline.value("inset").toArray();
  const auto side = [&](int i) { return inset.size() == 4 ? inset[i].toDouble() : 0.0; };
  const QRectF body(side(0), side(1), layout.size.width() - side(0) - side(2),
                    layout.size.height() - side(1) - side(3));
  const double radius = layout.outline.value("radius").toDouble(24);
  QPainterPath path = RoundedPath(body, radius);
  for (const QJsonValue& bump : layout.outline.value("bumps").toArray()) {
    const QJsonArray b = bump.toArray();
    path = path.united(RoundedPath(QRectF(b[0].toDouble(), b[1].toDouble(), b[2].toDouble(), b[3].toDouble()), 2.5));
  }
  return path.simplified();
}

QImage OutlineMask(const SkinLayout& layout) {
  QImage coverage(layout.size, QImage::Format_Grayscale8);
  coverage.fill(0);
  {
    // The painter ends with this scope, before the pixels are read back and rewritten below.
    QPainter p(&coverage);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(OutlinePath(layout), Qt::white);
  }
  // A pixel belongs to the window when the outline covers at least half of it.
  for (int y = 0; y < coverage.height(); ++y) {
    uchar* row = coverage.scanLine(y);
    // RenderMap and the region code test for non-zero, so a faint edge value such as 40 has to
    // become 0 here or it would count as inside.
    for (int x = 0; x < coverage.width(); ++x) row[x] = row[x] >= 128 ? 255 : 0;
  }
  return coverage;
}

void DrawBody(QPainter& p, const SkinLayout& layout) {
  const Theme& t = layout.theme;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Outside the outline the rim colour continues, so edge pixels kept by the mask blend
  // into a dark edge instead of a light fringe.
  p.fillRect(QRect(QPoint(0, 0), layout.size), t.Color("body_rim"));
  for (const QJsonValue& bump : layout.outline.value("bumps").toArray()) {
    const QJsonArray b = bump.toArray();
    const QRectF r(b[0].toDouble(), b[1].toDouble(), b[2].toDouble(), b[3].toDouble());
    // Bumps are painted before the shell, which then covers the part of them that reaches into the
    // body.
    FillVertical(p, RoundedPath(r, 2.5), r, t.Color("bump_top"), t.Color("bump_bottom"));
  }
  const QJsonArray inset = layout.outline.value("inset").toArray();
  const auto side = [&](int i) { return inset.size() == 4 ? inset[i].toDouble() : 0.0; };
  const QRectF body(side(0), side(1), layout.size.width() - side(0) - side(2),
                    layout.size.height() - side(1) - side(3));
  const double radius = layout.outline.value("radius").toDouble(24);
  const QPainterPath shell = RoundedPath(body, radius);
  FillVertical(p, shell, body, t.Color("body_top"), t.Color("body_bottom"));
  // A broad, soft light from the upper left.
  QRadialGradient light(QPointF(body.left() + body.width() * 0.3, body.top() + body.height() * 0.08),
                        body.width() * 0.9);
  light.setColorAt(0, t.Color("body_light"));
  light.setColorAt(1, WithAlpha(t.Color("body_light"), 0));
  p.fillPath(shell, light);
  // Frame: a bright bevel just inside, a dark rim on the edge.
  p.strokePath(RoundedPath(body.adjusted(2.5, 2.5, -2.5, -2.5), radius - 2.5),
               QPen(t.Color("body_bevel"), 1.2));
  // This pen covers roughly the first 1.3 pixels from the border and the bevel 1.9 to 3.1, so a
  // thin line of shell stays visible between them.
  p.strokePath(RoundedPath(body.adjusted(0.6, 0.6, -0.6, -0.6), radius - 0.6),
               QPen(t.Color("body_edge"), 1.4));
  p.restore();
}

// RenderScene calls this in layout order, so a later panel covers an earlier one. The save and
// restore keep the hints, pen and brush set here from reaching whatever is drawn next.
void DrawPanel(QPainter& p, const QJsonObject& panel, const Theme& theme) {
  const std::string type = panel.value("type").toString().toStdString();
  const QRectF r = PanelRect(panel);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  if (type == "display") {
    DrawDisplay(p, r, panel.value("radius").toDouble(16), theme);
  } else if (type == "field") {
    DrawField(p, r, panel.value("radius").toDouble(10), theme);
  } else if (type == "plate") {
    const QPainterPath path = RoundedPath(r, panel.value("radius").toDouble(12));
    p.fillPath(path, PanelColour(panel, theme, "color", "plate"));
    if (panel.contains("border"))
      p.strokePath(RoundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), panel.value("radius").toDouble(12) - 0.5),
                   QPen(PanelColour(panel, theme, "border", "plate_border"), 1));
  } else if (type == "rule") {
    // Without antialiasing a thin rule at a fractional position fills whole pixels instead of
    // blurring over two rows.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, PanelColour(panel, theme, "color", "rule"));
  } else if (type == "glyph") {
    DrawIcon(p, panel.value("icon").toString().toStdString(), r, PanelColour(panel, theme, "color", "glyph"),
             panel.value("weight").toDouble(1.0));
  } else if (type == "label") {
    int flags = Qt::AlignVCenter;
    const QString align = panel.value("align").toString("center");
    // A value other than "left" or "right" is centred, with no error.
    flags |= align == "left" ? Qt::AlignLeft : align == "right" ? Qt::AlignRight : Qt::AlignHCenter;
    DrawLabel(p, r, flags, panel.value("text").toString(),
              ArtFont(panel.value("px").toDouble(11), panel.value("weight").toInt(QFont::Normal),
                      panel.value("spacing").toDouble(0)),
              PanelColour(panel, theme, "color", "label"));
  } else if (type == "wordmark") {
    // The service's name set in lower case, with the accent dot of the brand.
    const QFont font = ArtFont(panel.value("px").toDouble(17), QFont::Bold, panel.value("spacing").toDouble(0.6));
    const QString text = panel.value("text").toString();
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double dot = panel.value("dot").toDouble(5);
    DrawLabel(p, r, Qt::AlignLeft | Qt::AlignVCenter, text, font, PanelColour(panel, theme, "color", "wordmark_ink"));
    p.setPen(Qt::NoPen);
    p.setBrush(PanelColour(panel, theme, "accent", "wordmark_accent"));
    // The text line is centred on the panel, so with an ascent of 16 and a descent of 4 the
    // baseline lies 6 below the centre. The dot's centre is half its size above that, which rests
    // the dot on the baseline.
    const double baseline = r.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    p.drawEllipse(QPointF(r.left() + width + dot * 0.9, baseline - dot / 2), dot / 2, dot / 2);
  } else {
    // Restores first, so the caller's painter state stays balanced when the exception leaves.
    p.restore();
    throw LayoutError("unknown panel type " + type);
  }
  p.restore();
}

}  // namespace qv::skingen
