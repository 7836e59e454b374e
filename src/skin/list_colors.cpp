// list_colors.cpp  one table maps the description's keywords onto the colour slots.
#include "skin/list_colors.h"

namespace qv {
namespace {

// Keeps one process-wide set of list colours and changes it by keyword. SetListColor looks the
// word up in kSlots, whose member pointers say which field of g_listColors to overwrite, while
// reset and restore replace the whole set.
ListColors g_listColors;

struct ListColorSlot {
  const char* keyword;
  SkinColor ListColors::*slot;
};

constexpr ListColorSlot kSlots[] = {
    {"textcolor", &ListColors::text},
    {"bkcolor", &ListColors::background},
    {"htextcolor", &ListColors::highlightText},
    {"hbkcolor", &ListColors::highlightBackground},
    {"bordercolor", &ListColors::border},
};

}  // namespace

// The reference shows later changes too, so a caller that wants to restore these colours
// afterwards needs its own copy.
const ListColors& CurrentListColors() { return g_listColors; }

bool SetListColor(std::string_view keyword, const SkinColor& color) {
  for (const ListColorSlot& entry : kSlots) {
    if (keyword == entry.keyword) {
      g_listColors.*entry.slot = color;
      return true;
    }
  }
  return false;
}

void ResetListColors() { g_listColors = ListColors{}; }

void RestoreListColors(const ListColors& colors) { g_listColors = colors; }

}  // namespace qv
