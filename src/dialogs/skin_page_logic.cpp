// skin_page_logic.cpp
#include "dialogs/skin_page_logic.h"

#include "skin/skin_catalogue.h"

namespace qv {

// Turns the skin catalogue into the titles, current row and button state a page shows, and hands a
// chosen title back to the catalogue only while idle.
SkinPageView LoadSkinPage(SkinCatalogue* catalogue, bool idle) {
  SkinPageView view;
  view.applyEnabled = idle;
  if (!catalogue) return view;
  const int count = catalogue->Count();
  for (int i = 0; i < count; ++i)
    if (const SkinRecord* record = catalogue->Record(i)) view.titles.push_back(record->title);
  view.current = catalogue->CurrentIndex();
  // A current index past the listed titles counts as no selection.
  if (view.current >= static_cast<int>(view.titles.size())) view.current = -1;
  return view;
}

int ApplySkinChange(SkinCatalogue* catalogue, bool idle, const std::string& title) {
  if (!idle || !catalogue) return 0;
  return catalogue->SelectSkin(title);
}

}  // namespace qv
