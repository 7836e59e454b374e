// device_pack_manager.h  the handset device packs in "device": the list, the one pack the
// user chose, the telephone state it is told, and the maker it belongs to.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quorvin/device_pack.h"

namespace qv {

class PlugInLibrary;
class Profile;

// Makers with handling of their own.
enum DevicePackVendor : int {
  kVendorNone = 0,
  kVendorClaritel = 1,
  kVendorActiontec = 2,  // plays its own key tones
  kVendorEutectics = 3,
};

struct DevicePackEntry {
  using InitializeFunction = int (*)(qv_main_window*);
  using UnInitializeFunction = void (*)();
  using SendStatusFunction = void (*)(int);

  std::unique_ptr<PlugInLibrary> module;  // while loaded
  InitializeFunction initialise = nullptr;
  UnInitializeFunction uninitialise = nullptr;
  SendStatusFunction sendStatus = nullptr;
  std::string name;  // file title: no folder, no ".so"
  std::string path;  // "device/" + file name

  DevicePackEntry();
  ~DevicePackEntry();
  DevicePackEntry(DevicePackEntry&&) noexcept;
  DevicePackEntry& operator=(DevicePackEntry&&) noexcept;
};

// What the main window gives a pack: its key messages, from any thread.
struct DevicePackWindow {
  // Queues a handset key (copy-data code 2 form) for the window's own thread; must be safe
  // from any thread. False when the window takes no keys any more.
  std::function<bool(char key, int kind)> postHandsetKey;
};

// "<folder>/*.so" file names, sorted; what ScanDevicePacks lists.
std::vector<std::string> InstalledDevicePackFiles(const std::string& folder = "device");
// The same packs' names (file titles), for a handset list that runs without a main window.
std::vector<std::string> InstalledDevicePackNames(const std::string& folder = "device");

class DevicePackManager {
 public:
  // `window` empty (no postHandsetKey): the program has no main window, nothing activates.
  DevicePackManager(const Profile& profile, DevicePackWindow window,
                    std::string folder = "device");
  ~DevicePackManager();  // deactivates and empties the list
  DevicePackManager(const DevicePackManager&) = delete;
  DevicePackManager& operator=(const DevicePackManager&) = delete;

  // Rebuilds the list from "<folder>/*.so", sorted by file name; nothing is loaded.
  void ScanDevicePacks();
  // Loads the pack "EVENTDEVICE" names when "USEEVENTDEVICE" is 1 (once: an active pack of
  // that name stays as it is).
  void ActivateDevicePack();
  void DeactivateDevicePack();
  // Tells the active pack the telephone state (QV_STATUS_*). Always 1.
  int NotifyDevicePack(int status);

  int VendorCode() const { return vendorCode_; }
  const std::string& ActiveName() const { return activeName_; }
  bool HasActivePack() const { return active_ != nullptr; }
  // The installed packs, in list order: the names the wizard offers and "EVENTDEVICE" holds.
  std::vector<std::string> PackNames() const;
  const std::vector<DevicePackEntry>& packs() const { return packs_; }

 private:
  static int PostKeyFromPack(qv_main_window* handle, char key, int kind);
  static void TraceFromPack(qv_main_window* handle, int severity, const char* text);
  void ClearActive();

  const Profile& profile_;
  DevicePackWindow window_;
  std::string folder_;
  qv_main_window handle_{};
  std::vector<DevicePackEntry> packs_;
  DevicePackEntry* active_ = nullptr;
  std::string activeName_;
  int vendorCode_ = kVendorNone;
};

}  // namespace qv
