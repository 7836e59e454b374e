// font_charset.h  the character set every font of the program is made for.
#pragma once

namespace qv {

constexpr int kDefaultCharset = 0;
constexpr int kShiftJisCharset = 128;
// The face that holds the Shift-JIS repertoire (Debian's fonts-noto-cjk).
inline constexpr const char* kCjkFontFamily = "Noto Sans CJK JP";

// Set by the language pack in use; the fonts of the skin and of the dialogs follow it.
void SetProgramFontCharset(int charset);
int ProgramFontCharset();

}  // namespace qv
