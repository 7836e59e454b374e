// skin_fonts.h  the fonts of skin texts: "Arial" by character height in pixels.
#pragma once

#include <QFont>
#include <QString>
#include <string>

namespace qv {

inline constexpr int kFontWeightNormal = 400;
inline constexpr int kFontWeightSemiBold = 600;

// Character heights of the font size codes, bits tested in the order 16, 32, 64, 128.
int FontPixelHeight(int fontCode);
QFont SkinFont(int pixelHeight, int weight = kFontWeightNormal);
// Texts of skins and the string table are 8-bit; ours are UTF-8.
QString SkinText(const std::string& text);

}  // namespace qv
