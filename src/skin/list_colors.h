// list_colors.h  the five process-wide colours of drop-down lists and the tooltip.
#pragma once

#include <string_view>

#include "skin/skin_color.h"

namespace qv {

// Set by a description's list section; a skin that names no colour leaves the previous
// skin's value in force. Used on the UI thread only.
struct ListColors {
  SkinColor text{51, 51, 51};                      // "textcolor"
  SkinColor background{153, 204, 153};             // "bkcolor"
  SkinColor highlightText{0, 0, 0};                // "htextcolor"
  SkinColor highlightBackground{204, 255, 204};    // "hbkcolor"
  SkinColor border{255, 255, 255};                 // "bordercolor"
};

const ListColors& CurrentListColors();
// Sets the colour of that keyword (compared exactly); false for any other word.
bool SetListColor(std::string_view keyword, const SkinColor& color);
// Back to the defaults, for tests.
void ResetListColors();
// All five at once: back to what was in force before a skin that failed to load.
void RestoreListColors(const ListColors& colors);

}  // namespace qv
