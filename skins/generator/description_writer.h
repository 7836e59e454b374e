// description_writer.h  "qvin_table.xml" and "qvin.info" written from a layout.
#pragma once

#include "skin_layout.h"

#include <string>
#include <vector>

namespace qv::skingen {

// The members a package holds, in the order they are written, image names included.
struct ImageMember {
  std::string name;
  const ItemLayout* item;  // the element it belongs to
  Role role;
};
std::vector<ImageMember> ElementImages(const SkinLayout& layout);

// The description: a "global" section, the list colours, then every group and its items.
// Every image value is "default", so names follow from the ids alone.
std::string WriteDescription(const SkinLayout& layout);

// The information file: a comment line, then the layout's lines (six at most), CR LF ends.
std::string WriteInfo(const SkinLayout& layout);

// "0xrrggbb", the description's colour form.
std::string HexColour(QRgb colour);

}  // namespace qv::skingen
