// settings_sheet_pages.cpp  the pages in tab order.
#include "dialogs/settings_sheet_pages.h"

#include "dialogs/general_page.h"
#include "dialogs/network_page.h"
#include "dialogs/sound_page.h"

namespace qv {

std::vector<SettingsPage*> BuildSettingsPages(const SettingsPageParts& parts, QWidget* parent) {
  return {
      new CMyPropertyPage1(parts, parent),
      new CMyPropertyPage2(parts, parent),
      new CMyPropertyPage3(parts, parent),
  };
}

}  // namespace qv
