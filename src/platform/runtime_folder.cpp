// runtime_folder.cpp  the runtime folder as the desktop's base-directory rules define it.
#include "platform/runtime_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace qv {
namespace {

constexpr char kChannelFolder[] = "quorvinkestivane";

// A real folder (no link) of this user: its mode, or nullopt.
std::optional<mode_t> OwnFolderMode(const std::string& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    return std::nullopt;
  return info.st_mode & 0777;
}

// Made when missing; an existing one must be a real folder of this user, mode 0700 exactly.
// The same test Qt applies, so the folder is the one our Qt programs have always used.
bool UsableRuntimeFolder(const std::string& folder) {
  // Creating first: a check before mkdir would race with whoever creates it meanwhile.
  if (::mkdir(folder.c_str(), S_IRWXU) == 0) return true;
  if (errno != EEXIST) return false;
  return OwnFolderMode(folder) == S_IRWXU;
}

std::string TempFolder() {
  std::string folder;
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) folder = tmp;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder.empty() ? "/tmp" : folder;
}

std::string UserName() {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[1024];
  if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
      found->pw_name && *found->pw_name)
    return found->pw_name;
  return std::to_string(::geteuid());
}

}  // namespace

std::string RuntimeChannelFolder() {
  std::string runtime;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg && UsableRuntimeFolder(xdg)) {
    runtime = xdg;
  } else {
    // In a shared temporary folder another user may have made the name first: then the
    // ownership test fails and nothing is served, rather than served from their folder.
    runtime = TempFolder() + "/runtime-" + UserName();
    if (!UsableRuntimeFolder(runtime)) return {};
  }
  const std::string folder = runtime + "/" + kChannelFolder;
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return {};
  const std::optional<mode_t> mode = OwnFolderMode(folder);
  if (!mode || (*mode != S_IRWXU && ::chmod(folder.c_str(), S_IRWXU) != 0)) return {};
  return folder;
}

std::string RuntimeChannelPath(const std::string& name) {
  const std::string folder = RuntimeChannelFolder();
  return folder.empty() ? std::string() : folder + "/" + name;
}

bool FolderIsPrivate(const std::string& folder) {
  const std::optional<mode_t> mode = OwnFolderMode(folder);
  return mode && (*mode & 077) == 0;
}

std::string ParentFolder(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace qv
