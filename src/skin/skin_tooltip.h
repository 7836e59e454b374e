// skin_tooltip.h  the one-line help next to the pointer: its geometry and its painting.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <string>

class QPainter;

namespace qv {

class SkinTooltip {
 public:
  static constexpr int kFontPixelHeight = 12;
  SkinTooltip();

  // Stores the text and returns the window's new geometry: left x + 1, top y - the text's
  // height, the text's width + 4 wide and its height high (x, y in screen coordinates).
  QRect ShowText(int x, int y, const std::string& text);
  // The same with the text of a string-table entry.
  QRect ShowStringId(int x, int y, int stringId);

  // Black one-pixel frame, "hbkcolor" inside, the text at (2, 0) in "textcolor".
  void Paint(QPainter& painter, const QSize& client) const;

  const std::string& text() const { return text_; }
  const QFont& font() const { return font_; }

 private:
  std::string text_;
  QFont font_;
};

}  // namespace qv
