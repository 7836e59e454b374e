// skin_tooltip.cpp  colours are read at every paint, so a new skin's colours apply at once.
#include "skin/skin_tooltip.h"

#include <QFontMetrics>
#include <QPainter>

#include "base/string_table.h"
#include "skin/list_colors.h"
#include "skin/skin_fonts.h"

namespace qv {

// Computes where a one-line tooltip window belongs and paints its content. ShowText stores the
// text that a later Paint draws, and both use the same font, so the measured width fits the drawn
// line.
SkinTooltip::SkinTooltip() : font_(SkinFont(kFontPixelHeight)) {}

// With x 100, y 50 and a text 60 wide and 15 high, the result is (101, 35) sized 64x15. The 4
// extra pixels leave 2 on each side of the text.
QRect SkinTooltip::ShowText(int x, int y, const std::string& text) {
  text_ = text;
  const QFontMetrics metrics(font_);
  const int width = metrics.horizontalAdvance(SkinText(text_));
  const int height = metrics.height();
  return QRect(x + 1, y - height, width + 4, height);
}

QRect SkinTooltip::ShowStringId(int x, int y, int stringId) {
  return ShowText(x, y, LoadString(stringId));
}

void SkinTooltip::Paint(QPainter& painter, const QSize& client) const {
  const ListColors& colors = CurrentListColors();
  const QRect whole(QPoint(0, 0), client);
  painter.fillRect(whole, Qt::black);
  const SkinColor& fill = colors.highlightBackground;
  painter.fillRect(whole.adjusted(1, 1, -1, -1), QColor(fill.red, fill.green, fill.blue));
  painter.setClipRect(whole);
  painter.setPen(QColor(colors.text.red, colors.text.green, colors.text.blue));
  painter.setFont(font_);
  const QFontMetrics metrics(font_);
  // drawText takes a baseline, so the ascent puts the top of the line at 0.
  painter.drawText(2, metrics.ascent(), SkinText(text_));
}

}  // namespace qv
