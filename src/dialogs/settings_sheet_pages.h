// settings_sheet_pages.h  the one place that decides which pages the settings sheet holds, in
// tab order: General, Sound, Network, Skin, Dialing, Debug, Info.
#pragma once

#include <vector>

#include "dialogs/settings_page.h"
#include "dialogs/settings_page_parts.h"

namespace qv {

// The pages, parented to `parent`; the sheet's tab index is the position in the list.
std::vector<SettingsPage*> BuildSettingsPages(const SettingsPageParts& parts, QWidget* parent);

}  // namespace qv
