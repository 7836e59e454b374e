// skin_fonts.cpp  "Arial" resolves to a metric-compatible face where Arial is not installed.
#include "skin/skin_fonts.h"

#include <QStringList>

#include "base/font_charset.h"

namespace qv {

int FontPixelHeight(int fontCode) {
  if (fontCode & 16) return 10;
  if (fontCode & 32) return 11;
  if (fontCode & 64) return 13;
  if (fontCode & 128) return 14;
  return 10;
}

QFont SkinFont(int pixelHeight, int weight) {
  QFont font(QStringLiteral("Arial"));
  // Japanese glyphs from a Japanese face; Latin ones keep Arial's metrics.
  if (ProgramFontCharset() == kShiftJisCharset) font.setFamilies({QStringLiteral("Arial"), QString::fromLatin1(kCjkFontFamily)});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setWeight(weight >= kFontWeightSemiBold ? QFont::DemiBold : QFont::Normal);
  return font;
}

QString SkinText(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qv
