// skin_page_logic.h  what the Skin page lists and when it may switch the skin.
#pragma once

#include <string>
#include <vector>

namespace qv {

class SkinCatalogue;

struct SkinPageView {
  std::vector<std::string> titles;  // the catalogue's records, in its order
  int current = -1;                 // the row of the skin in use, -1 for none
  bool applyEnabled = false;        // "Apply Change" only while no call runs
};

// `catalogue` may be none (the main window has gone): nothing is listed then.
SkinPageView LoadSkinPage(SkinCatalogue* catalogue, bool idle);

// "Apply Change": asks the catalogue for `title` (letter case ignored). 1 when it
// switched; 0 when a call runs, there is no catalogue, or it holds no such skin (the
// catalogue then keeps the current one and says so in the trace log).
int ApplySkinChange(SkinCatalogue* catalogue, bool idle, const std::string& title);

}  // namespace qv
