// update_handover.h  the program's side of updates: replacing the updater, refreshing its
// copy, and starting it when the user asked to update.
#pragma once

#include <functional>
#include <string>

namespace qv {

class Profile;

enum ReplaceFileResult : int {
  kReplacedNow = 0,
  kReplaceScheduled = 1,
  kReplaceFailed = -1,
  kReplaceSourceMissing = -2,
};

// Moves `source` onto `target`, replacing it (a copy when they are on different file
// systems). A running target is no obstacle on Linux. When the target's folder refuses the
// move (no permission, busy), `schedule` is asked to retry later; its success makes the
// result kReplaceScheduled, otherwise kReplaceFailed.
int ReplaceFile(const std::string& source, const std::string& target,
                const std::function<bool()>& schedule = nullptr);

// After the last window: moves a new updater left in "Replace File" over
// "<UPDATER PATH>/qvkestu" and refreshes "qvkestu2". A move that had to wait is kept in
// "Replace File" so the next end of the program tries again.
void HandOverUpdaterFiles(const Profile& profile);

// The updater the last step starts: "<UPDATER PATH>/qvkestu" when "NEWVERSION" is 999,
// else empty.
std::string UpdaterToStart(const Profile& profile);

// The very last step: starts "<UPDATER PATH>/qvkestu" when "NEWVERSION" is 999.
using ProgramStarter = std::function<bool(const std::string& program)>;
void StartUpdaterIfAsked(const Profile& profile, const ProgramStarter& start);

}  // namespace qv
