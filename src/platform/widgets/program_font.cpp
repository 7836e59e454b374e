// program_font.cpp  Japanese texts need a face with their glyphs; fontconfig's own fall-back
// would pick a Chinese variant or none at all.
#include "platform/widgets/program_font.h"

#include <QApplication>
#include <QFont>

#include "base/font_charset.h"

namespace qv {

void ApplyProgramFont() {
  static const QFont systemFont = QApplication::font();
  QFont font = systemFont;
  if (ProgramFontCharset() == kShiftJisCharset)
    font.setFamilies({systemFont.family(), QString::fromLatin1(kCjkFontFamily)});
  QApplication::setFont(font);
}

}  // namespace qv
