// skin_source.h  where a loaded skin came from.
#pragma once

#include <string>

namespace qv {

// The catalogue record's title and the package path the skin was read from (a sibling
// file after a swap).
struct SkinSource {
  std::string title;
  std::string path;
};

}  // namespace qv
