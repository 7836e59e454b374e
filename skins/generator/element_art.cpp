// element_art.cpp  the looks: keypad keys, the call button, round chrome buttons, tools,
// the logo, field buttons, sliders, signal bars and the house banner.
#include "element_art.h"

#include "art_kit.h"
#include "icons.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace qv::skingen {
namespace {

using Face = ArtState::Face;

// Draws an element's picture from three inputs: the item's `look` settings, the theme's colours
// and numbers, and the requested state. DrawElement picks one drawing function by the look's type,
// after saving the painter and clipping it to the item's hit area. Those functions paint in
// layers, so order matters: shadow first, then body and edge, then icon or text. Several leave pen
// and brush changed and rely on DrawElement to restore them. FrameCount serves callers as well as
// DrawSignal, which derives its number of bars from it.
std::string LookString(const ItemLayout& item, const char* key, const char* fallback = "") {
  return item.look.value(key).toString(fallback).toStdString();
}

// The fallback also applies when the value has another type, so a number written as a JSON string
// is ignored.
double LookNumber(const ItemLayout& item, const char* key, double fallback) {
  return item.look.value(key).toDouble(fallback);
}

// Colours named "<palette>_<part>" in the theme, so a look can be drawn in another palette.
struct Palette {
  // Held by reference, so a Palette must not outlive the theme it was made from.
  const Theme& theme;
  std::string prefix;
  QColor operator()(const char* part) const { return theme.Color((prefix + "_" + part).c_str()); }
};

// A key shows either an icon, or a label with an optional second line. The look can name another
// palette, which swaps all its colours at once.
void DrawKey(QPainter& p, const ItemLayout& item, const Theme& theme, const ArtState& state) {
  const Palette c{theme, LookString(item, "palette", "key")};
  const bool pressed = state.face == Face::Pressed;
  const bool hover = state.face == Face::Hover;
  const double radius = LookNumber(item, "radius", theme.Number("key_radius", 12));
  // The uneven inset leaves room below for the shadow: a 60 by 40 item gets a 56 by 36 face, with
  // 1 pixel free above and 3 below.
  QRectF face = QRectF(item.rect).adjusted(2, 1, -2, -3);
  // Has to happen before the path is built, so that the fill, border, icon and label all move down
  // with the face.
  if (pressed) face.translate(0, 1);
  const QPainterPath path = RoundedPath(face, radius);
  // A pressed key gets a shorter, tighter shadow, which makes it look closer to the surface. The
  // fill then covers the part under the face.
  DrawSoftShadow(p, path, QPointF(0, pressed ? 0.5 : 1.6), pressed ? 1.0 : 2.0, c("shadow"));
  const QColor top = pressed ? c("pressed_top") : hover ? c("hover_top") : c("top");
  const QColor bottom = pressed ? c("pressed_bottom") : hover ? c("hover_bottom") : c("bottom");
  FillVertical(p, path, face, top, bottom);
  if (!pressed) DrawTopHighlight(p, path, face, c("highlight"), 1.0);
  // A stroke is centred on its path, so an inset of half the pen's width keeps the line inside the
  // face. The radius shrinks by the same amount to keep the corners parallel.
  p.strokePath(RoundedPath(face.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5), QPen(c("border"), 1.0));
  // The ring is 1.5 wide at an inset of 1.25, so it covers 0.5 to 2 pixels from the edge and
  // overlaps the border's inner half.
  if (hover)
    p.strokePath(RoundedPath(face.adjusted(1.25, 1.25, -1.25, -1.25), radius - 1.25),
                 QPen(c("ring"), 1.5));

  const QColor ink = c("ink");
  // Shifts the icon or the main label vertically; the small second line stays where it is.
  const double dy = LookNumber(item, "dy", 0);
  // An icon takes precedence: the function returns here, and any label or second line in the look
  // is ignored.
  if (item.look.contains("icon")) {
    const double size = LookNumber(item, "icon_size", 22);
    const QRectF box(face.center().x() - size / 2, face.center().y() - size / 2 + dy, size, size);
    DrawIcon(p, LookString(item, "icon"), box, ink, LookNumber(item, "icon_weight", 1.0));
    return;
  }
  const QString label = item.look.value("label").toString();
  const QFont digitFont = ArtFont(LookNumber(item, "size", theme.Number("key_digit_px", 22)),
                                  int(LookNumber(item, "weight", 400)));
  if (item.look.contains("sub")) {
    // The label hangs above this line and the second text below it. With a face top of 1 and
    // height 36 the split is at 24.76; the label's box ends at 27.76 and the other starts at
    // 25.76, so the boxes overlap by 2 pixels and the lines sit close together.
    const double split = face.top() + face.height() * 0.66;
    DrawLabel(p, QRectF(face.left(), face.top() + dy, face.width(), split - face.top() + 3),
              Qt::AlignHCenter | Qt::AlignBottom, label, digitFont, ink);
    DrawLabel(p, QRectF(face.left(), split + 1, face.width(), face.bottom() - split - 3),
              Qt::AlignHCenter | Qt::AlignTop, item.look.value("sub").toString(),
              ArtFont(theme.Number("key_sub_px", 8.5), QFont::Bold, 1.4), c("sub"));
  } else {
    DrawLabel(p, face.translated(0, dy), Qt::AlignCenter, label, digitFont, ink);
  }
}

// The toggled state switches palette, label and icon together, while the face only changes shading
// and depth, so the two combine freely.
void DrawCall(QPainter& p, const ItemLayout& item, const Theme& theme, const ArtState& state) {
  const Palette c{theme, state.toggled ? "hang" : "call"};
  const bool pressed = state.face == Face::Pressed;
  QRectF face = QRectF(item.rect).adjusted(3, 2, -3, -5);
  if (pressed) face.translate(0, 1);
  // Half the height as the radius turns both ends into half circles.
  const double radius = face.height() / 2;
  const QPainterPath path = RoundedPath(face, radius);
  QColor top = c("top"), bottom = c("bottom");
  // There are no theme colours for hover or pressed here; both are mixed from the resting
  // gradient, so one palette entry covers all faces.
  if (state.face == Face::Hover) {
    top = Mix(top, Qt::white, 0.14);
    bottom = Mix(bottom, Qt::white, 0.10);
  } else if (pressed) {
    top = Mix(top, Qt::black, 0.16);
    bottom = Mix(bottom, Qt::black, 0.12);
  }
  DrawSoftShadow(p, path, QPointF(0, pressed ? 1.0 : 2.2), pressed ? 1.5 : 2.6, c("glow"));
  FillVertical(p, path, face, top, bottom);
  if (!pressed) DrawTopHighlight(p, path, face, WithAlpha(Qt::white, 0.55), 1.0);
  p.strokePath(RoundedPath(face.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5), QPen(c("border"), 1.0));

  const QString label = item.look.value(state.toggled ? "toggled_label" : "label").toString();
  const QFont font = ArtFont(LookNumber(item, "size", 15), QFont::Bold, 0.4);
  const double iconSize = LookNumber(item, "icon_size", 22);
  // Icon, gap and text are centred as one block. An icon of 22, a gap of 8 and text of 60 make 90,
  // so around a centre of 100 the icon starts at 55. Without a label, gap and text count as 0 and
  // the icon alone is centred.
  const double gap = label.isEmpty() ? 0 : 8;
  const double textWidth = label.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(label);
  const double total = iconSize + gap + textWidth;
  const double left = face.center().x() - total / 2;
  const QRectF iconBox(left, face.center().y() - iconSize / 2, iconSize, iconSize);
  DrawIcon(p, state.toggled ? "hangup" : "phone", iconBox, c("ink"));
  if (!label.isEmpty())
    DrawLabel(p, QRectF(left + iconSize + gap, face.top(), textWidth + 2, face.height()),
              Qt::AlignLeft | Qt::AlignVCenter, label, font, c("ink"));
}

void DrawRound(QPainter& p, const ItemLayout& item, const Theme& theme, const ArtState& state) {
  // The danger variant differs only when hovered or pressed; at rest it looks like any other round
  // button.
  const bool danger = LookString(item, "variant") == "danger";
  const QRectF circle = QRectF(item.rect).adjusted(1, 1, -1, -1);
  QColor fill = theme.Color("chrome_fill");
  QColor ink = theme.Color("chrome_ink");
  if (state.face == Face::Hover) fill = danger ? theme.Color("chrome_danger") : theme.Color("chrome_hover");
  if (state.face == Face::Pressed)
    fill = danger ? Mix(theme.Color("chrome_danger"), Qt::black, 0.2) : theme.Color("chrome_pressed");
  if (danger && state.face != Face::Rest) ink = Qt::white;
  // The disc is filled without a pen and outlined separately, so the edge can be inset by half its
  // width and stay within the circle.
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(circle);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(theme.Color("chrome_edge"), 1.0));
  p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
  // The icon scales with the button: a 30 pixel item has a circle of 28, and the default 0.72
  // gives an icon of about 20.
  const double size = circle.width() * LookNumber(item, "icon_scale", 0.72);
  DrawIcon(p, LookString(item, "icon"),
           QRectF(circle.center().x() - size / 2, circle.center().y() - size / 2, size, size), ink,
           LookNumber(item, "icon_weight", 1.0));
}

void DrawTool(QPainter& p, const ItemLayout& item, const Theme& theme, const ArtState& state) {
  const QRectF box = QRectF(item.rect).adjusted(1, 1, -1, -1);
  // At rest no panel is painted, so whatever lies behind the tool stays visible around its icon.
  if (state.face != Face::Rest) {
    const QPainterPath path = RoundedPath(box, 10);
    p.fillPath(path, state.face == Face::Pressed ? theme.Color("tool_pressed") : theme.Color("tool_hover"));
  }
  const double iconSize = LookNumber(item, "icon_size", 22);
  const QString caption = item.look.value("caption").toString();
  const double captionHeight = caption.isEmpty() ? 0 : 11;
  // Centres the icon, a 1 pixel gap and the caption as one block: in a box 46 high, an icon of 22
  // and a caption of 11 leave 12, so the block starts 6 below the top.
  const double top = box.top() + (box.height() - iconSize - captionHeight - 1) / 2;
  DrawIcon(p, LookString(item, "icon"),
           QRectF(box.center().x() - iconSize / 2, top, iconSize, iconSize), theme.Color("tool_ink"));
  if (!caption.isEmpty())
    DrawLabel(p, QRectF(box.left(), top + iconSize + 1, box.width(), captionHeight),
              Qt::AlignHCenter | Qt::AlignTop, caption,
              ArtFont(theme.Number("tool_caption_px", 9), QFont::Bold, theme.Number("tool_caption_spacing", 0.5)), theme.Color("tool_caption"));
}

void DrawLogo(QPainter& p, const ItemLayout& item, const Theme& theme, const ArtState& state) {
  const QRectF box(item.rect);
  // The inset is taken off the shorter side, which leaves a margin for glow and shadow: a 48 by 40
  // item with inset 8 gets a disc of 32, with 4 pixels free above and below.
  const double d = std::min(box.width(), box.height()) - LookNumber(item, "inset", 8);
  const QRectF disc(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
  // The glow's shape is 1 pixel larger all round and is painted before the disc, so only its soft
  // rim remains visible.
  if (state.face == Face::Hover) {
    QPainterPath glow;
    glow.addEllipse(disc.adjusted(-1, -1, 1, 1));
    DrawSoftShadow(p, glow, QPointF(0, 0), 2.2, theme.Color("logo_glow"));
  }
  QPainterPath path;
  path.addEllipse(disc);
  QColor top = theme.Color("logo_top"), bottom = theme.Color("logo_bottom");
  if (state.face == Face::Pressed) {
    top = Mix(top, Qt::black, 0.18);
    bottom = Mix(bottom, Qt::black, 0.18);
  }
  DrawSoftShadow(p, path, QPointF(0, 1.2), 1.6, theme.Color("logo_shadow"));
  FillVertical(p, path, disc, top, bottom);
  DrawTopHighlight(p, path, disc, WithAlpha(Qt::white, 0.6), 1.0);
  // The mark: a ring with a short tail, the initial of the service.
  const QColor ink = theme.Color("logo_ink");
  // Ring, stroke and tail are all fractions of the disc's diameter, so the mark keeps its
  // proportions at any size.
  const double r = d * 0.24;
  const QPointF c(disc.center().x(), disc.center().y() - d * 0.02);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, d * 0.095, Qt::SolidLine, Qt::RoundCap));
  p.drawEllipse(c, r, r);
  // The tail runs diagonally from about 0.64 to 1.63 radii from the centre, so it starts inside
  // the ring, crosses it and ends outside.
  p.drawLine(QPointF(c.x() + r * 0.45, c.y() + r * 0.45), QPointF(c.x() + r * 1.15, c.y() + r * 1.15));
}

// Hover and pressed share one look: the same panel and the same active icon colour. A look without
// an icon gets the chevron.
void DrawFieldButton(QPainter& p, const ItemLayout& item, const Theme& theme, const ArtState& state) {
  const QRectF box = QRectF(item.rect).adjusted(1, 1, -1, -1);
  if (state.face != Face::Rest) p.fillPath(RoundedPath(box, 7), theme.Color("field_pressed"));
  const double size = LookNumber(item, "icon_size", 18);
  DrawIcon(p, LookString(item, "icon", "chevron"),
           QRectF(box.center().x() - size / 2, box.center().y() - size / 2, size, size),
           state.face == Face::Rest ? theme.Color("field_icon") : theme.Color("field_icon_active"));
}

// `offset` counts whole pixels from the item's left edge, from 0 to item width minus thumb width.
QRectF KnobRect(const ItemLayout& item, int offset) {
  return QRectF(item.rect.x() + offset, item.rect.y(), item.thumb.width(), item.thumb.height());
}

void DrawSlider(QPainter& p, const ItemLayout& item, const Theme& theme, const ArtState& state) {
  const QRectF track(item.rect);
  const double tw = item.thumb.width();
  const double cy = track.center().y();
  // The rail spans the path of the knob's centre plus 3 pixels at each end. For an item 100 wide
  // at x = 0 with a thumb of 20, the centre moves from 10 to 90 and the rail runs from 7 to 93.
  const QRectF rail(track.left() + tw / 2 - 3, cy - 2, track.width() - tw + 6, 4);
  if (state.part != ArtState::Part::ThumbAlone) {
    // The edge is the same shape one pixel lower, painted first, so it shows only as a thin line
    // below the rail.
    p.fillPath(RoundedPath(rail.translated(0, 1), 2), theme.Color("rail_edge"));
    p.fillPath(RoundedPath(rail, 2), theme.Color("rail"));
  }
  if (state.part == ArtState::Part::Track) return;
  const int travel = item.rect.width() - item.thumb.width();
  // Both thumb parts must put the knob in the same place, because one supplies the picture and the
  // other its outline. Whole instead uses the look's `value`: a travel of 80 gives offset 40 for
  // the thumb parts and 56 for the default 0.7.
  const bool centred = state.part == ArtState::Part::Thumb || state.part == ArtState::Part::ThumbAlone;
  const int offset = centred
                         ? travel / 2
                         : int(std::lround(travel * LookNumber(item, "value", 0.7)));
  // The inset keeps space for the shadow inside the thumb's rectangle.
  const QRectF knob = KnobRect(item, offset).adjusted(2.5, 2.5, -2.5, -2.5);
  QPainterPath path;
  path.addEllipse(knob);
  DrawSoftShadow(p, path, QPointF(0, 1.0), 1.4, theme.Color("knob_shadow"));
  FillVertical(p, path, knob, theme.Color("knob_top"), theme.Color("knob_bottom"));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(theme.Color("knob_border"), 1.0));
  p.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));
  p.setPen(Qt::NoPen);
  p.setBrush(theme.Color("knob_accent"));
  p.drawEllipse(knob.center(), knob.width() * 0.17, knob.width() * 0.17);
}

void DrawSignal(QPainter& p, const ItemLayout& item, const Theme& theme, const ArtState& state) {
  // One frame shows no bar lit, so there is one bar fewer than frames: five frames make four bars.
  const int bars = FrameCount(item) - 1;
  // The background's frame of -1 becomes 0, so the still picture shows every bar dimmed.
  const int lit = std::max(0, state.frame);
  const QColor ink = theme.Color(LookString(item, "ink", "lcd_ink").c_str());
  const QRectF r(item.rect);
  const double gap = LookNumber(item, "gap", 2);
  // One pixel is kept free at each side and the gaps are taken off before dividing: 24 wide with
  // four bars and a gap of 2 gives (24 - 2 - 6) / 4 = 4.
  const double width = (r.width() - 2 - gap * (bars - 1)) / bars;
  const double low = 4, high = r.height() - 2;
  for (int i = 0; i < bars; ++i) {
    // Heights rise evenly from 4 to the item's height minus 2: for a height of 18 and four bars
    // they are 4, 8, 12 and 16. The max avoids dividing by zero when there is a single bar.
    const double h = low + (high - low) * i / std::max(1, bars - 1);
    const QRectF bar(r.left() + 1 + i * (width + gap), r.bottom() - h, width, h);
    p.fillPath(RoundedPath(bar, 1.2), i < lit ? ink : WithAlpha(ink, 0.2));
  }
}

void DrawBanner(QPainter& p, const ItemLayout& item, const Theme& theme, const ArtState& state) {
  // The background keeps the card empty: the account panel's texts take its place during
  // a call, and the banner is drawn only by its own frames.
  if (state.frame < 0) return;
  // Here "frames" has to be an array of objects, one per frame, unlike the signal bars, for which
  // a plain count is enough.
  const QJsonArray frames = item.look.value("frames").toArray();
  // A frame number past the end gives an empty object, so the banner falls back to tone "a", the
  // phone icon and empty texts.
  const QJsonObject frame = frames.at(std::max(0, state.frame)).toObject();
  const QRectF box = QRectF(item.rect).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath path = RoundedPath(box, LookNumber(item, "radius", 12));
  QLinearGradient gradient(box.topLeft(), box.bottomRight());
  // The tone selects a pair of theme colours: "b" reads banner_b_from and banner_b_to.
  const QString tone = frame.value("tone").toString("a");
  gradient.setColorAt(0, theme.Color(("banner_" + tone + "_from").toStdString().c_str()));
  gradient.setColorAt(1, theme.Color(("banner_" + tone + "_to").toStdString().c_str()));
  p.fillPath(path, gradient);
  // The larger rings reach beyond the card and must be cut at its rounded edge. setClipPath
  // replaces the clip set by DrawElement, so this inner save and restore brings that one back for
  // the rest.
  p.save();
  p.setClipPath(path);
  // Soft rings to the right, the banner's recurring motif.
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 3; ++i) {
    p.setPen(QPen(WithAlpha(Qt::white, 0.10 - i * 0.025), 6));
    const double r = 22 + i * 16;
    p.drawEllipse(QPointF(box.right() - 26, box.center().y() + 4), r, r);
  }
  p.restore();
  DrawTopHighlight(p, path, box, WithAlpha(Qt::white, 0.35), 1.0);
  // Leaves 8 pixels above and below: a box 56 high gets a badge of 40, and the icon inside it,
  // inset by 6, is 28.
  const double badge = box.height() - 16;
  const QRectF disc(box.left() + 9, box.center().y() - badge / 2, badge, badge);
  p.setPen(Qt::NoPen);
  p.setBrush(WithAlpha(Qt::white, 0.18));
  p.drawEllipse(disc);
  DrawIcon(p, frame.value("icon").toString("phone").toStdString(), disc.adjusted(6, 6, -6, -6),
           Qt::white);
  // The column starts 10 pixels after the badge and ends 10 before the right edge. The title sits
  // at the bottom of the upper 55 percent and the text starts at 58 percent, so they stay close
  // together whatever the height.
  const QRectF text(disc.right() + 10, box.top() + 6, box.right() - disc.right() - 20, box.height() - 12);
  DrawLabel(p, QRectF(text.left(), text.top(), text.width(), text.height() * 0.55),
            Qt::AlignLeft | Qt::AlignBottom, frame.value("title").toString(),
            ArtFont(theme.Number("banner_title_px", 13.5), QFont::Bold), theme.Color("banner_ink"));
  DrawLabel(p, QRectF(text.left(), text.top() + text.height() * 0.58, text.width(), text.height() * 0.42),
            Qt::AlignLeft | Qt::AlignTop, frame.value("text").toString(),
            ArtFont(theme.Number("banner_text_px", 10.5)), theme.Color("banner_sub"));
}

}  // namespace

// "frames" may be a list, whose length counts, or a whole number. A value of another type counts
// as 1, while an empty list gives 0.
int FrameCount(const ItemLayout& item) {
  if (item.look.contains("frames")) {
    const QJsonValue frames = item.look.value("frames");
    return frames.isArray() ? int(frames.toArray().size()) : frames.toInt(1);
  }
  return 1;
}

int FrameDelay(const ItemLayout& item) { return item.look.value("delay").toInt(0); }

void DrawElement(QPainter& p, const ItemLayout& item, const Theme& theme, const ArtState& state) {
  // A missing type counts as "none" and returns before the painter is touched. A type that no
  // branch below knows throws a LayoutError naming the item, so a misspelt look does not pass as
  // an empty picture.
  const std::string type = LookString(item, "type", "none");
  if (type == "none") return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Shadows and glows spread past the shapes they belong to; the clip stops them from painting
  // over neighbouring elements.
  p.setClipRect(item.HitArea());
  if (type == "key")
    DrawKey(p, item, theme, state);
  else if (type == "call")
    DrawCall(p, item, theme, state);
  else if (type == "round")
    DrawRound(p, item, theme, state);
  else if (type == "tool")
    DrawTool(p, item, theme, state);
  else if (type == "logo")
    DrawLogo(p, item, theme, state);
  else if (type == "fieldbutton")
    DrawFieldButton(p, item, theme, state);
  else if (type == "slider")
    DrawSlider(p, item, theme, state);
  else if (type == "signal")
    DrawSignal(p, item, theme, state);
  else if (type == "banner")
    DrawBanner(p, item, theme, state);
  else
    throw LayoutError(item.name + ": unknown look " + type);
  p.restore();
}

}  // namespace qv::skingen
