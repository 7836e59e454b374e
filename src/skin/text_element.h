// text_element.h  a text drawn at a reference point: the display lines, labels, values.
#pragma once

#include <QFont>
#include <string>

#include "skin/skin_element.h"

namespace qv {

class TextElement : public SkinElement {
 public:
  static constexpr std::size_t kTextCapacity = 255;

  TextElement(int groupId, int elementId, int kind = 0);

  void Draw(SkinCanvas& canvas) override;
  void SetAlign(int alignCode) override;
  void SetFont(int fontCode) override;
  void SetText(const std::string& text) override;

  const std::string& text() const { return text_; }
  int alignment() const { return align_; }  // 1 left, 2 right, 4 centre
  const QFont& font() const { return font_; }
  int fontPixelHeight() const { return fontPixelHeight_; }

  // What Draw shows of the text in an element with a size: the longest tail narrower than
  // the width (so a long number shows its last digits); the whole text without a width.
  std::string VisibleTail() const;

 protected:
  // Draws `text` with its left edge, right edge or centre at x (by the alignment), its
  // top at y; returns the left edge used.
  int DrawAligned(QPainter& painter, const QString& text, const QFont& font, int x, int y) const;

 private:
  std::string text_;
  int align_ = 1;
  QFont font_;
  int fontPixelHeight_ = 0;
};

}  // namespace qv
