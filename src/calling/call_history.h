// call_history.h  the calls of this run: number, destination, duration. Never stored.
#pragma once

#include <string>
#include <vector>

namespace qv {

class Profile;

// "CALLHISTORY COUNT" is kept to this range whatever the store holds.
inline constexpr int kMaxCallHistoryCount = 20;

struct CallHistoryEntry {
  std::string number;       // the destination number handed to the engine
  std::string destination;  // the billing destination name of the call
  std::string duration;     // "hh:mm:ss"
};

// Oldest entry first, bounded by "CALLHISTORY COUNT" (default 0: nothing is kept).
class CallHistory {
 public:
  explicit CallHistory(const Profile& profile) : profile_(profile) {}

  void AddToCallHistory(const std::string& number, const std::string& destination,
                        const std::string& duration);
  void ClearCallHistory() { entries_.clear(); }
  const std::vector<CallHistoryEntry>& Entries() const { return entries_; }

 private:
  const Profile& profile_;
  std::vector<CallHistoryEntry> entries_;
};

// "%02d:%02d:%02d" of a call's length; hours may run past two digits. A negative length
// (the clock went back) counts as 0.
std::string FormatCallDuration(long long seconds);

}  // namespace qv
