// skin_color.h  colour values of skin descriptions and the key-colour match of the map.
#pragma once

#include <string_view>

namespace qv {

struct SkinColor {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const SkinColor&, const SkinColor&) = default;
};

// "0x" then hex digits read from the right (blue, green, red; a component without two
// digits is 0; only 0-9 and a-f count, anything else, capitals included, is digit 0).
// Any other text is a decimal number in the byte order of a Windows colour value.
SkinColor ReadSkinColor(std::string_view text);

// A map pixel belongs to a key colour when each component minus the key's lies in -10..9.
bool KeyColorMatches(const SkinColor& pixel, const SkinColor& key);

}  // namespace qv
