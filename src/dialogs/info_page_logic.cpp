// info_page_logic.cpp
#include "dialogs/info_page_logic.h"

#include "dialogs/page_range_check.h"
#include "settings/profile.h"

namespace qv {

// Copies the call history back to front, and stores the history size.
std::vector<CallHistoryEntry> CallHistoryNewestFirst(const CallHistory& history) {
  return {history.Entries().rbegin(), history.Entries().rend()};
}

std::string StoreInfoPage(int callHistoryCount, const Profile& profile) {
  // An empty message means the count is in range, and only then is the profile written.
  std::string message = RangeCheckMessage(callHistoryCount, 0, kMaxCallHistoryCount);
  if (message.empty()) profile.SetCallhistoryCount(callHistoryCount);
  return message;
}

}  // namespace qv
