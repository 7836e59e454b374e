// drop_down_list.h  the rows of an open drop-down: geometry, highlight, scrolling, drawing.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <string>
#include <vector>

class QPainter;

namespace qv {

class DropDownList {
 public:
  static constexpr int kBorder = 2;
  static constexpr int kRowHeight = 16;
  static constexpr int kVisibleRows = 11;  // the first visible row and the ten below it
  static constexpr int kTextIndent = 4;
  static constexpr int kEdgeZone = 10;
  static constexpr int kFontPixelHeight = 11;

  // Opens under `anchor` (the list element's rectangle, skin coordinates), at least as
  // wide as it and as the widest row.
  DropDownList(std::vector<std::string> rows, const QRect& anchor);

  // Moves the pop-up to end just above its element.
  void PlaceAbove();
  bool above() const { return above_; }

  // The whole pop-up, frame included, in skin coordinates.
  const QRect& geometry() const { return geometry_; }
  bool Contains(const QPoint& point) const { return geometry_.contains(point); }
  // The row under a point, or -1.
  int RowAt(const QPoint& point) const;
  // Highlights the row under the point; a point on the frame keeps the highlight.
  void HighlightAt(const QPoint& point);
  // A timer tick with the pointer at `point`: scrolls when the pointer is outside the list
  // and off its element, horizontally no further than 10 pixels from the list's inner
  // edges. A list under its element scrolls down when the pointer is below its top, a
  // list above its element up when the pointer is above its bottom; else the other way.
  bool ScrollTowards(const QPoint& point);
  // The keyboard's Up (-1) and Down (+1): the highlight moves by `rows` and the list
  // scrolls to keep it in sight. Without a highlight, the first row in sight is lit.
  void MoveHighlight(int rows);
  // Lights `row` and scrolls it into sight (a choice from assistive technology); a row
  // that does not exist changes nothing.
  void Highlight(int row);
  void ScrollUp();
  void ScrollDown();

  int highlighted() const { return highlighted_; }
  int firstVisible() const { return first_; }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  const std::vector<std::string>& rows() const { return rows_; }
  // The highlighted row's text, empty when none.
  std::string HighlightedText() const;
  // Whether the row is in sight, and where it lies in the pop-up (top-left at (0, 0)).
  bool RowShown(int row) const;
  QRect RowRect(int row) const;

  // Draws the pop-up with its top-left corner at (0, 0), in the list colours.
  void Paint(QPainter& painter) const;

 private:
  QRect Inner() const { return geometry_.adjusted(kBorder, kBorder, -kBorder, -kBorder); }

  std::vector<std::string> rows_;
  QRect geometry_;
  QRect anchor_;
  QFont font_;
  int first_ = 0;
  int highlighted_ = -1;
  bool above_ = false;
};

}  // namespace qv
