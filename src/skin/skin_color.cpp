// skin_color.cpp  skins rely on these exact quirks, so they are kept as authors met them.
#include "skin/skin_color.h"

#include <cstdint>

#include "skin/ascii_text.h"

namespace qv {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;  // capitals too: descriptions are written in lower case
}

// The component whose two digits end `fromRight` characters before the end, or 0.
int HexComponent(std::string_view digits, std::size_t fromRight) {
  if (digits.size() < fromRight + 2) return 0;
  const std::size_t at = digits.size() - fromRight - 2;
  return HexDigit(digits[at]) * 16 + HexDigit(digits[at + 1]);
}

bool Near(int pixel, int key) {
  const int difference = pixel - key;
  return difference >= -10 && difference <= 9;
}

}  // namespace

SkinColor ReadSkinColor(std::string_view text) {
  if (text.substr(0, 2) == "0x") {
    const std::string_view digits = text.substr(2);
    return {HexComponent(digits, 4), HexComponent(digits, 2), HexComponent(digits, 0)};
  }
  const auto value = static_cast<std::uint32_t>(ReadDecimal(text));
  return {static_cast<int>(value & 0xff), static_cast<int>((value >> 8) & 0xff),
          static_cast<int>((value >> 16) & 0xff)};
}

bool KeyColorMatches(const SkinColor& pixel, const SkinColor& key) {
  return Near(pixel.red, key.red) && Near(pixel.green, key.green) && Near(pixel.blue, key.blue);
}

}  // namespace qv
