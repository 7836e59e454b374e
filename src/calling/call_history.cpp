// call_history.cpp  the per-run call history.
#include "calling/call_history.h"

#include <algorithm>
#include <cstdio>

#include "settings/profile.h"

namespace qv {

// Keeps the calls of this run in memory, dropping the oldest to stay within the configured count,
// and formats call lengths for them.
void CallHistory::AddToCallHistory(const std::string& number, const std::string& destination,
                                   const std::string& duration) {
  int count = std::clamp(profile_.GetCallhistoryCount(), 0, kMaxCallHistoryCount);
  if (count == 0) {
    entries_.clear();
    return;
  }
  if (entries_.size() >= static_cast<std::size_t>(count)) {
    // With 5 entries and a count lowered to 3, the oldest 3 go, 2 stay, and the new one makes 3.
    entries_.erase(entries_.begin(), entries_.end() - (count - 1));
  }
  entries_.push_back({number, destination, duration});
}

std::string FormatCallDuration(long long seconds) {
  seconds = std::max(seconds, 0LL);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

}  // namespace qv
