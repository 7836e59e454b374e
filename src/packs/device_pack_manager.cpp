// device_pack_manager.cpp  at most one pack loaded; a pack that fails in any step leaves none.
#include "packs/device_pack_manager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/trace_log.h"
#include "platform/library/plug_in_library.h"
#include "settings/profile.h"

namespace qv {
namespace fs = std::filesystem;

namespace {

// Finds handset packs as shared libraries in a folder and keeps at most one loaded. A scan records
// names and paths only; activation opens the library the profile names, looks up its functions and
// passes it handle_, through which the pack sends keys and trace lines back. Status changes go the
// other way, through NotifyDevicePack. Since active_ points into packs_, the pack has to be
// deactivated before that list changes.
constexpr std::size_t kNameCapacity = 261;
constexpr std::size_t kPathCapacity = 260;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct Vendor {
  const char* name;
  int code;
};
constexpr std::array<Vendor, 3> kVendors{{{"claritel", kVendorClaritel},
                                          {"actiontec", kVendorActiontec},
                                          {"eutectics", kVendorEutectics}}};

}  // namespace

// These are defined here because the header only declares PlugInLibrary, and unique_ptr needs the
// complete type to destroy it.
DevicePackEntry::DevicePackEntry() = default;
DevicePackEntry::~DevicePackEntry() = default;
DevicePackEntry::DevicePackEntry(DevicePackEntry&&) noexcept = default;
DevicePackEntry& DevicePackEntry::operator=(DevicePackEntry&&) noexcept = default;

DevicePackManager::DevicePackManager(const Profile& profile, DevicePackWindow window,
                                     std::string folder)
    : profile_(profile), window_(std::move(window)), folder_(std::move(folder)) {
  handle_.size = sizeof(handle_);
  handle_.version = QV_DEVICE_PACK_VERSION;
  // The callbacks are static and have no object of their own, so the handle carries this pointer
  // for them. It would go stale if the manager were copied or moved.
  handle_.program = this;
  handle_.post_handset_key = &DevicePackManager::PostKeyFromPack;
  handle_.trace = &DevicePackManager::TraceFromPack;
}

DevicePackManager::~DevicePackManager() {
  // Runs while handle_, window_ and the list still exist, since the pack may use its handle during
  // UnInitialize.
  DeactivateDevicePack();
  packs_.clear();
}

std::vector<std::string> InstalledDevicePackFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // The error code forms are used so that a missing or unreadable folder gives an empty list
  // instead of an exception.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& file = it->path();
    if (file.extension() != ".so" || file.stem().empty() || !it->is_regular_file(ec)) continue;
    // The limit applies to folder and file name together: a path of 260 characters or more is left
    // out.
    if ((fs::path(folder) / file.filename()).string().size() >= kPathCapacity) continue;
    files.push_back(file.filename().string());
  }
  // Directory iteration has no fixed order, so sorting is what keeps the list the same from scan
  // to scan.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> InstalledDevicePackNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& file : InstalledDevicePackFiles(folder))
    names.push_back(fs::path(file).stem().string().substr(0, kNameCapacity - 1));
  return names;
}

void DevicePackManager::ScanDevicePacks() {
  // The active pack's entry goes with the old list, so the pack goes first.
  DeactivateDevicePack();
  packs_.clear();
  for (const std::string& file : InstalledDevicePackFiles(folder_)) {
    DevicePackEntry entry;
    // Cut in the same way as in InstalledDevicePackNames, so a name picked from that list also
    // matches here.
    entry.name = fs::path(file).stem().string().substr(0, kNameCapacity - 1);
    entry.path = (fs::path(folder_) / file).string();
    packs_.push_back(std::move(entry));
  }
}

void DevicePackManager::ActivateDevicePack() {
  if (!window_.postHandsetKey || profile_.GetUseEventDevice() == 0) {
    DeactivateDevicePack();
    return;
  }
  std::string chosen;
  profile_.GetEventDevice(chosen, kNameCapacity);
  // Keeps a running pack from being shut down and started again when the choice has not changed.
  if (active_ && chosen == activeName_) return;
  DeactivateDevicePack();
  auto found = std::find_if(packs_.begin(), packs_.end(),
                            [&](const DevicePackEntry& entry) { return entry.name == chosen; });
  // The previous pack is already unloaded here, so a name that is not in the list leaves none
  // active.
  if (found == packs_.end()) return;
  DevicePackEntry& entry = *found;
  entry.module = std::make_unique<PlugInLibrary>();
  if (!entry.module->Open(entry.path)) {
    TraceLog(kTraceError, "fail to load %s", entry.path.c_str());
    entry.module.reset();
    return;
  }
  // Initialize is the one function a pack must have. The other two may be missing, and are tested
  // before they are called.
  entry.initialise =
      reinterpret_cast<DevicePackEntry::InitializeFunction>(entry.module->Function("Initialize"));
  entry.uninitialise = reinterpret_cast<DevicePackEntry::UnInitializeFunction>(
      entry.module->Function("UnInitialize"));
  entry.sendStatus =
      reinterpret_cast<DevicePackEntry::SendStatusFunction>(entry.module->Function("SendStatus"));
  if (!entry.initialise || entry.initialise(&handle_) != 1) {
    TraceLog(kTraceError, "device pack %s refused", entry.name.c_str());
    // The pointers lead into the library, so they are cleared along with it. UnInitialize is not
    // called for a pack that did not start.
    entry.initialise = nullptr;
    entry.uninitialise = nullptr;
    entry.sendStatus = nullptr;
    entry.module.reset();
    ClearActive();
    return;
  }
  // Set only after Initialize has returned 1, so status calls cannot reach a pack that is still
  // starting.
  active_ = &entry;
  activeName_ = entry.name;
  // The maker is matched without regard to case, so a pack named "Claritel" gets code 1, while the
  // search in the list above needs the exact name.
  const std::string lower = Lower(entry.name);
  vendorCode_ = kVendorNone;
  for (const Vendor& vendor : kVendors) {
    if (lower != vendor.name) continue;
    vendorCode_ = vendor.code;
    TraceLog(kTraceInfo, "use service pack for %s..", vendor.name);
  }
}

void DevicePackManager::DeactivateDevicePack() {
  if (active_) {
    DevicePackEntry& entry = *active_;
    // Must come before the module is released, because the function's code lies in that library.
    if (entry.uninitialise) entry.uninitialise();
    entry.initialise = nullptr;
    entry.uninitialise = nullptr;
    entry.sendStatus = nullptr;
    entry.module.reset();
  }
  ClearActive();
}

void DevicePackManager::ClearActive() {
  active_ = nullptr;
  activeName_.clear();
  vendorCode_ = kVendorNone;
}

int DevicePackManager::NotifyDevicePack(int status) {
  if (active_ && active_->sendStatus) active_->sendStatus(status);
  return 1;
}

std::vector<std::string> DevicePackManager::PackNames() const {
  std::vector<std::string> names;
  names.reserve(packs_.size());
  for (const DevicePackEntry& entry : packs_) names.push_back(entry.name);
  return names;
}

// Returns 1 only if the window took the key; a null handle, a handle without a program or a window
// that refuses gives 0. It reads only members set in the constructor, which matters because packs
// may call from any thread.
int DevicePackManager::PostKeyFromPack(qv_main_window* handle, char key, int kind) {
  if (!handle || !handle->program) return 0;
  const auto* self = static_cast<const DevicePackManager*>(handle->program);
  return self->window_.postHandsetKey && self->window_.postHandsetKey(key, kind) ? 1 : 0;
}

void DevicePackManager::TraceFromPack(qv_main_window*, int severity, const char* text) {
  // The pack's text is passed as an argument, not as the format, so a percent sign in it is
  // printed as it stands. Severities other than error are logged as information.
  if (text) TraceLog(severity == kTraceError ? kTraceError : kTraceInfo, "%s", text);
}

}  // namespace qv
