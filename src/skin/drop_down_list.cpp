// drop_down_list.cpp  rows drawn by us, one line each, in the process-wide list colours.
#include "skin/drop_down_list.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "skin/list_colors.h"
#include "skin/skin_fonts.h"

namespace qv {
namespace {

// Keeps the rows of an open drop-down, works out where the pop-up lies and paints it. The
// constructor fixes the size and places the list under its anchor; PlaceAbove can then move it.
// Pointer, timer and keyboard calls all act on two values, first_ and highlighted_, from which
// Paint derives the visible lines.
QColor ToQColor(const SkinColor& color) { return QColor(color.red, color.green, color.blue); }

}  // namespace

DropDownList::DropDownList(std::vector<std::string> rows, const QRect& anchor)
    : rows_(std::move(rows)), anchor_(anchor), font_(SkinFont(kFontPixelHeight)) {
  const QFontMetrics metrics(font_);
  int widest = 0;
  for (const std::string& row : rows_)
    widest = std::max(widest, metrics.horizontalAdvance(SkinText(row)));
  const int width = std::max(anchor.width(), widest + 2 * kBorder + 2 * kTextIndent);
  const int shown = std::min(rowCount(), kVisibleRows);
  // Three rows give 3 * 16 + 2 * 2 = 52 pixels, thirty rows stop at eleven lines and 180 pixels,
  // and an empty list keeps the height of one line.
  geometry_ = QRect(anchor.left(), anchor.top() + anchor.height(), width,
                    std::max(shown, 1) * kRowHeight + 2 * kBorder);
}

void DropDownList::PlaceAbove() {
  // QRect's bottom is its last pixel row, so this touches the anchor without overlapping it.
  geometry_.moveBottom(anchor_.top() - 1);
  above_ = true;
}

int DropDownList::RowAt(const QPoint& point) const {
  const QRect inner = Inner();
  if (!inner.contains(point)) return -1;
  // With the inner top at 102, first_ at 5 and the point at y 140, this is 5 + 38 / 16 = row 7.
  // The check below turns the blank line of an empty list into -1.
  const int row = first_ + (point.y() - inner.top()) / kRowHeight;
  return row < rowCount() ? row : -1;
}

void DropDownList::HighlightAt(const QPoint& point) {
  const int row = RowAt(point);
  if (row >= 0) highlighted_ = row;
}

bool DropDownList::ScrollTowards(const QPoint& point) {
  // The pointer starts on the element that opened the list; resting there never scrolls.
  if (Contains(point) || anchor_.contains(point)) return false;
  const QRect inner = Inner();
  if (point.x() < inner.left() - kEdgeZone || point.x() > inner.right() + kEdgeZone) return false;
  // A list above its element behaves as the mirror image of one below it.
  const bool down = above_ ? point.y() >= inner.bottom() : point.y() > inner.top();
  if (down) ScrollDown();
  else ScrollUp();
  // True even when the list was already at its end and did not move.
  return true;
}

void DropDownList::MoveHighlight(int rows) {
  if (rowCount() == 0) return;
  Highlight(highlighted_ < 0 ? first_ : std::clamp(highlighted_ + rows, 0, rowCount() - 1));
}

void DropDownList::Highlight(int row) {
  if (row < 0 || row >= rowCount()) return;
  highlighted_ = row;
  // Scrolls just far enough: with first_ at 0, row 15 makes first_ 5 and becomes the last visible
  // line.
  if (row < first_) first_ = row;
  else if (row > first_ + kVisibleRows - 1) first_ = row - (kVisibleRows - 1);
}

void DropDownList::ScrollUp() {
  if (first_ <= 0) return;
  --first_;
  highlighted_ = first_;
}

void DropDownList::ScrollDown() {
  // Thirty rows stop at first_ 19, where rows 19 to 29 are in sight. With eleven rows or fewer the
  // limit is 0 or below, so the list never scrolls.
  if (first_ >= rowCount() - 1 - (kVisibleRows - 1)) return;
  ++first_;
  highlighted_ = first_ + kVisibleRows - 1;
}

std::string DropDownList::HighlightedText() const {
  if (highlighted_ < 0 || highlighted_ >= rowCount()) return {};
  return rows_[static_cast<std::size_t>(highlighted_)];
}

bool DropDownList::RowShown(int row) const {
  return row >= first_ && row < rowCount() && row < first_ + kVisibleRows;
}

QRect DropDownList::RowRect(int row) const {
  return QRect(kBorder, kBorder + (row - first_) * kRowHeight, geometry_.width() - 2 * kBorder,
               kRowHeight);
}

void DropDownList::Paint(QPainter& painter) const {
  const ListColors& colors = CurrentListColors();
  const QRect whole(0, 0, geometry_.width(), geometry_.height());
  // Filled whole first; the inner fill then leaves a frame kBorder wide.
  painter.fillRect(whole, ToQColor(colors.border));
  const QRect inner = whole.adjusted(kBorder, kBorder, -kBorder, -kBorder);
  painter.fillRect(inner, ToQColor(colors.background));
  painter.setFont(font_);
  painter.save();
  painter.setClipRect(inner);
  for (int row = first_; RowShown(row); ++row) {
    const QRect line = RowRect(row);
    const bool lit = row == highlighted_;
    if (lit) painter.fillRect(line, ToQColor(colors.highlightBackground));
    painter.setPen(ToQColor(lit ? colors.highlightText : colors.text));
    painter.drawText(line.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     SkinText(rows_[static_cast<std::size_t>(row)]));
  }
  painter.restore();
}

}  // namespace qv
