// info_page_logic.h  the Info page without its widgets: the call history rows and its size.
#pragma once

#include <string>
#include <vector>

#include "calling/call_history.h"

namespace qv {

class Profile;

// "View": the calls of this run, the last one first.
std::vector<CallHistoryEntry> CallHistoryNewestFirst(const CallHistory& history);

// Apply: "CALLHISTORY COUNT". Outside 0..20 nothing is written and the message to show is
// returned; empty when written.
std::string StoreInfoPage(int callHistoryCount, const Profile& profile);

}  // namespace qv
