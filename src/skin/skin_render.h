// skin_render.h  the skin author's views of a package: its picture and its hit map.
#pragma once

#include <QImage>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace qv {

// An element addressed as "GROUP:ELEMENT" (ids, or names from the keyword tables).
// A group alone is GROUP (id or name).
struct ElementAddress {
  int groupId = 0;
  int elementId = 0;
};
std::optional<ElementAddress> ParseElementAddress(const std::string& text);
std::optional<int> ParseGroupAddress(const std::string& text);

struct RenderOptions {
  std::optional<ElementAddress> hover;
  std::optional<ElementAddress> pressed;
  std::vector<ElementAddress> toggled;                          // two-state buttons
  std::vector<int> shownGroups;                                 // e.g. the account panel
  std::vector<std::pair<ElementAddress, std::string>> texts;    // what texts show
  std::vector<std::pair<ElementAddress, int>> frames;           // animation frames
};

// The idle skin as composed, with everything outside the window shape transparent.
// Null, with the reason in `error`, when the package cannot be loaded or an addressed
// element is not a button of the skin.
QImage RenderSkinPackage(const std::string& path, const RenderOptions& options, std::string& error);

// Prints "group G element E" or "none"; returns 0, or 1 with the reason when the package
// cannot be loaded.
int HitTestSkinPackage(const std::string& path, int x, int y, std::ostream& out);

}  // namespace qv
