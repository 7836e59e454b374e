// main_window_lists.cpp  what the skin's drop-down lists and the ad banner threads ask of
// the main window.
#include "app/main_window_controller.h"

#include "calling/country_table.h"
#include "service/service_client.h"
#include "skin/skin_keywords.h"
#include "skin/skin_messages.h"

namespace qv {

// Supplies list rows and ad data on request. Rows() builds the texts afresh each time and, for
// menus, keeps the rows in menuRows_, where MenuCode() later looks up the code of a row. FetchAd()
// runs on the banner threads, while ReloadGroup() and RepaintGroup() only post messages, leaving
// the group work to the window.
bool MainWindowController::FetchAd(const std::string& fileName, std::string& data,
                                   const std::atomic<bool>& stop) {
  ServiceClient* service = parts_.callEngine.serviceClient();
  if (!service || service->serviceUnreachable()) return false;
  std::vector<char> bytes;
  if (!service->AdRequest(fileName, bytes, &stop)) return false;
  data.assign(bytes.begin(), bytes.end());
  return true;
}

void MainWindowController::ReloadGroup(int groupId) { parts_.host.PostMessage(kReloadGroupImages, groupId, 0); }

void MainWindowController::RepaintGroup(int groupId) { parts_.host.PostMessage(kMsgRepaintGroup, groupId, 0); }

// --- SkinListSource -----------------------------------------------------------------------

std::optional<std::vector<std::string>> MainWindowController::Rows(int attr) {
  // The attr adds the list's code to the element's other flags ("hover" ...).
  int listAttr = 0;
  // If attr matches several codes, the first in this order wins.
  for (int code : {kAttrCountryList, kAttrRedialList, kAttrDirectoryList, kAttrHelpList,
                   kAttrSettingList, kAttrAccountList})
    if (attr & code) {
      listAttr = code;
      break;
    }
  if (listAttr == 0) return std::nullopt;
  std::vector<std::string> rows;
  if (listAttr == kAttrCountryList) {
    LoadCountryTable(parts_.profile);  // filled the first time, in the current language
    for (const CountryEntry& entry : ProcessCountryTable().Entries())
      rows.push_back(CountryRowText(entry));
  } else if (listAttr == kAttrRedialList) {
    for (const DialNumber& number : parts_.redialList.Entries())
      rows.push_back(number.FullNumber());
  } else {
    // Storing the rows as they are built keeps MenuCode() in step with the row numbers on display.
    menuRows_[listAttr] = BuildMenuRows(listAttr, parts_.pages, parts_.profile);
    for (const MenuRow& row : menuRows_[listAttr]) rows.push_back(row.text);
  }
  // An empty list gives the same answer as an attr without a list code.
  if (rows.empty()) return std::nullopt;
  return rows;
}

std::optional<std::intptr_t> MainWindowController::RedialEntry(const std::string& formattedNumber) {
  const auto& entries = parts_.redialList.Entries();
  // Counts from 1 because 0 stands for the last dialled number: a match at entries[0] gives 1. Of
  // equal numbers the first wins.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].FullNumber() == formattedNumber) return static_cast<std::intptr_t>(i + 1);
  return std::nullopt;
}

int MainWindowController::MenuCode(int listAttr, std::intptr_t row) const {
  const auto found = menuRows_.find(listAttr);
  // A row that was not built comes back unchanged: with three rows, 1 gives the second row's code
  // but 5 gives 5.
  if (found == menuRows_.end() || row < 0 || static_cast<std::size_t>(row) >= found->second.size())
    return static_cast<int>(row);
  return found->second[static_cast<std::size_t>(row)].code;
}

}  // namespace qv
