// settings_sheet_pages.cpp  the pages in tab order, each given the parts it works with.
#include "dialogs/settings_sheet_pages.h"

#include <QCoreApplication>
#include <QDir>

#include "dialogs/general_page.h"
#include "dialogs/network_page.h"
#include "dialogs/settings_debug_page.h"
#include "dialogs/settings_dialing_page.h"
#include "dialogs/settings_info_page.h"
#include "dialogs/settings_skin_page.h"
#include "dialogs/sound_page.h"
#include "service/product_list.h"
#include "skin/skin_catalogue.h"

namespace qv {
namespace {

// Creates the settings pages and hands them the objects and functions they work with.
// BuildSettingsPages passes SettingsPageParts whole to the first three pages and unpacks it into
// smaller structs for the rest. Functions that may be empty are wrapped in lambdas that test them
// first. The lambdas hold copies, so they do not depend on the `parts` reference staying alive.
std::function<void(const std::string&)> AccountPageOpener(const SettingsPageParts& parts) {
  return [open = parts.openAccountPage](const std::string& identifier) {
    if (open) open(identifier);
  };
}

std::vector<std::string> ProductNames(const SettingsPageParts& parts) {
  std::vector<std::string> names;
  // The list is asked for on each call, so the names follow the current products; without a list
  // the result is empty.
  const ProductList* products = parts.products ? parts.products() : nullptr;
  if (!products) return names;
  for (std::size_t i = 0; i < products->size(); ++i) names.push_back(products->At(i)->name);
  return names;
}

}  // namespace

// The profile, redialList, boxes, shell and callHistory pointers are dereferenced here and must be
// set before the call. List order is tab order: CMyPropertyPage6 stands before CMyPropertyPage5,
// so they get indexes 4 and 5.
std::vector<SettingsPage*> BuildSettingsPages(const SettingsPageParts& parts, QWidget* parent) {
  auto idle = [isIdle = parts.isIdle] { return isIdle && isIdle(); };
  return {
      new CMyPropertyPage1(parts, parent),
      new CMyPropertyPage2(parts, parent),
      new CMyPropertyPage3(parts, parent),
      new CMyPropertyPage4(
          SkinPageParts{idle, [] { return &ProcessSkinCatalogue(); }, AccountPageOpener(parts)},
          parent),
      new CMyPropertyPage6(
          DialingPageParts{*parts.profile, *parts.redialList, *parts.boxes,
                           [guest = parts.guestMode] { return guest && guest(); },
                           [parts] { return ProductNames(parts); },
                           [set = parts.setRemainingRedials](int retries) {
                             if (set) set(retries);
                           }},
          parent),
      new CMyPropertyPage5(
          DebugPageParts{*parts.profile, *parts.shell, *parts.boxes, AccountPageOpener(parts),
                         QCoreApplication::applicationDirPath().toStdString(),
                         QDir::currentPath().toStdString()},
          parent),
      new CMyPropertyPage7(InfoPageParts{*parts.profile, *parts.callHistory, *parts.boxes},
                           parent),
  };
}

}  // namespace qv
