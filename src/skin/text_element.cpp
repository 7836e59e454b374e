// text_element.cpp  text positions follow the reference point, never the element's width.
#include "skin/text_element.h"

#include <QFontMetrics>
#include <QPainter>

#include "base/utf8_cut.h"
#include "skin/skin_fonts.h"
#include "skin/skin_keywords.h"
#include "skin/skin_window.h"

namespace qv {
namespace {
// Stores one UTF-8 text with its font and alignment and paints it at the element's position.
// SetText cuts and stores the text and announces a real change. Draw then takes one of two paths:
// an element with a size shows the tail that fits in one font, while one without a size may split
// the text at this separator into a semi-bold label and a normal value.
constexpr char kLabelSeparator[] = " : ";
}

TextElement::TextElement(int groupId, int elementId, int kind)
    : SkinElement(groupId, elementId, kind) {
  TextElement::SetFont(kFontMedium);
}

// Keeps exactly one flag: left wins over right, and right over centre. A code with none of them
// leaves the alignment as it was.
void TextElement::SetAlign(int alignCode) {
  if (alignCode & kAlignLeft) align_ = kAlignLeft;
  else if (alignCode & kAlignRight) align_ = kAlignRight;
  else if (alignCode & kAlignCenter) align_ = kAlignCenter;
}

// The pixel height is kept beside the font because Draw builds the semi-bold label font from it.
void TextElement::SetFont(int fontCode) {
  fontPixelHeight_ = FontPixelHeight(fontCode);
  font_ = SkinFont(fontPixelHeight_);
}

void TextElement::SetText(const std::string& text) {
  std::string cut = Utf8Prefix(text, kTextCapacity);
  // Compared after the cut, so texts that differ only beyond the capacity count as equal and raise
  // no notification.
  if (cut == text_) return;
  text_ = std::move(cut);
  NotifyElementChanged(*this);
}

std::string TextElement::VisibleTail() const {
  const QFontMetrics metrics(font_);
  QString shown = SkinText(text_);
  // Only a width limits the text: an element given just a height keeps it whole.
  if (width() <= 0) return text_;
  // A text exactly as wide as the element is cut too: ten digits of 10 pixels in a width of 50
  // leave four. The result is empty if not even the last character fits.
  while (!shown.isEmpty() && metrics.horizontalAdvance(shown) >= width())
    shown.remove(0, shown.size() > 1 && shown[0].isHighSurrogate() ? 2 : 1);  // whole characters
  return shown.toStdString();
}

int TextElement::DrawAligned(QPainter& painter, const QString& text, const QFont& font, int x,
                             int y) const {
  const QFontMetrics metrics(font);
  const int textWidth = metrics.horizontalAdvance(text);
  int left = x;
  if (align_ == kAlignRight) left = x - textWidth;
  else if (align_ == kAlignCenter) left = x - textWidth / 2;
  painter.setFont(font);
  // drawText takes a baseline, so the ascent is added to make y the top of the text.
  painter.drawText(left, y + metrics.ascent(), text);
  return left;
}

void TextElement::Draw(SkinCanvas& canvas) {
  if (text_.empty()) return;
  QPainter& painter = canvas.painter;
  const SkinColor& key = keyColor();
  painter.setPen(QColor(key.red, key.green, key.blue));
  if (width() != 0 || height() != 0) {
    const std::string tail = VisibleTail();
    if (!tail.empty()) DrawAligned(painter, SkinText(tail), font_, x(), y());
    return;
  }
  const std::size_t separator = text_.find(kLabelSeparator);
  if (separator == std::string::npos) {
    DrawAligned(painter, SkinText(text_), font_, x(), y());
    return;
  }
  // The label and separator semi-bold, the value in the normal weight right after them.
  const QString label = SkinText(text_.substr(0, separator + sizeof kLabelSeparator - 1));
  // sizeof counts the terminating null, hence the - 1. In "Vol : 50" the separator is found at 3
  // and the value starts at 3 + 3 = 6.
  const QString value = SkinText(text_.substr(separator + sizeof kLabelSeparator - 1));
  const QFont bold = SkinFont(fontPixelHeight_, kFontWeightSemiBold);
  // The alignment applies to the label alone; the value then starts at the label's right edge.
  const int left = DrawAligned(painter, label, bold, x(), y());
  const QFontMetrics boldMetrics(bold);
  const QFontMetrics normalMetrics(font_);
  // DrawAligned left the semi-bold font set on the painter.
  painter.setFont(font_);
  painter.drawText(left + boldMetrics.horizontalAdvance(label), y() + normalMetrics.ascent(), value);
}

}  // namespace qv
