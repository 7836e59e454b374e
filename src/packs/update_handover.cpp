// update_handover.cpp  rename first; copy across file systems; copy failures are ignored.
#include "packs/update_handover.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/trace_log.h"
#include "settings/profile.h"

namespace qv {
namespace fs = std::filesystem;

namespace {

// Moves a new updater into place and starts it on request. ReplaceFile tries a rename first and
// falls back on MoveAcross when the paths lie on different file systems. Errors listed in MustWait
// may pass with time, so only they reach the schedule callback; others fail at once.
// HandOverUpdaterFiles uses that callback to write the pending path back to the profile.
bool MustWait(int error) {
  return error == EACCES || error == EPERM || error == EBUSY || error == ETXTBSY ||
         error == EROFS;
}

// rename() cannot cross file systems; copy next to the target, then rename over it, so the
// target is never half written.
int MoveAcross(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  // Being in the target's own folder, the partial file can be renamed without crossing file
  // systems again.
  const fs::path partial = target.string() + ".partial";
  fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
  if (ec) return ec.value();
  fs::permissions(partial, fs::status(source, ec).permissions(), ec);
  if (std::rename(partial.c_str(), target.c_str()) != 0) {
    // Saved before the cleanup, which may overwrite errno.
    const int error = errno;
    fs::remove(partial, ec);
    return error;
  }
  // The source goes only once the target is in place; failing to remove it still counts as
  // success.
  fs::remove(source, ec);
  return 0;
}

}  // namespace

int ReplaceFile(const std::string& source, const std::string& target,
                const std::function<bool()>& schedule) {
  std::error_code ec;
  if (!fs::exists(source, ec)) return kReplaceSourceMissing;
  // errno is read only after a failed rename, because success does not reset it.
  int error = std::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
  if (error == EXDEV) error = MoveAcross(source, target);
  if (error == 0) return kReplacedNow;
  TraceLog(kTraceError, "Replace file result : %d", error);
  if (!MustWait(error)) return kReplaceFailed;
  return (schedule && schedule()) ? kReplaceScheduled : kReplaceFailed;
}

void HandOverUpdaterFiles(const Profile& profile) {
  std::string replacement;
  const bool taken = profile.TakeReplaceFile(replacement) == 1;
  std::string folder;
  if (!profile.GetUpdaterPath(folder, 260) || folder.empty()) return;
  const std::string updater = folder + "/qvkestu";
  const std::string copy = folder + "/qvkestu2";
  std::error_code ec;
  if (taken) {
    const int result = ReplaceFile(replacement, updater,
                                   [&] { return profile.SetReplaceFile(replacement) == 1; });
    TraceLog(kTraceInfo, "tmp file: %s %d", replacement.c_str(), result);
    // Unless the new updater is in place now, the second copy is left as it was.
    if (result != kReplacedNow) return;
  }
  // Also reached when no replacement was pending, so the copy is refreshed on each such call.
  fs::copy_file(updater, copy, fs::copy_options::overwrite_existing, ec);
}

std::string UpdaterToStart(const Profile& profile) {
  if (profile.GetNewVersion() != 999) return {};
  std::string folder;
  if (!profile.GetUpdaterPath(folder, 260) || folder.empty()) return {};
  return folder + "/qvkestu";
}

void StartUpdaterIfAsked(const Profile& profile, const ProgramStarter& start) {
  const std::string updater = UpdaterToStart(profile);
  // An empty path means no update was asked for.
  if (!updater.empty() && start) start(updater);
}

}  // namespace qv
