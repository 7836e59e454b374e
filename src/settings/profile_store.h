// profile_store.h  the registry-shaped key/value store over QSettings files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

enum class Root { Machine, User };

// Key paths the program uses.
inline constexpr const char* kProgramKey = "SOFTWARE\\Quorvin Communications\\QuorvinKestivane";
inline constexpr const char* kAddressKey = "SOFTWARE\\Quorvin Communications\\QuorvinAddress";
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Two folders stand for the two registry roots. A key "SOFTWARE\A\B" is the file
// "<root>/A/B.conf"; the log-on Run key is the XDG autostart folder "<root>/autostart",
// one "<name>.desktop" entry per value. Machine scope counts as "access denied" when its
// file could not be written by this user; every primitive then repeats under user scope.
class ProfileStore {
 public:
  ProfileStore(std::string machineRoot, std::string userRoot);

  // The store of this system: machine root from QV_MACHINE_CONFIG_DIR or the first
  // XDG config dir (/etc/xdg); user root from QV_USER_CONFIG_DIR or XDG_CONFIG_HOME.
  static ProfileStore ForThisSystem();

  std::uint32_t ReadDword(Root root, const std::string& key, const std::string& name,
                          std::uint32_t defaultValue) const;
  int WriteDword(Root root, const std::string& key, const std::string& name,
                 std::uint32_t value) const;
  // Returns the bytes stored, terminator included (never 0); on failure, or when the text
  // does not fit in `capacity` bytes, copies the default into `out` and returns 0.
  std::size_t ReadText(Root root, const std::string& key, const std::string& name,
                       const std::string& defaultValue, std::string& out,
                       std::size_t capacity) const;
  int WriteText(Root root, const std::string& key, const std::string& name,
                const std::string& text) const;
  // Returns 1 when a value was deleted.
  int DeleteValue(Root root, const std::string& key, const std::string& name) const;

  const std::string& machineRoot() const { return machineRoot_; }
  const std::string& userRoot() const { return userRoot_; }

 private:
  std::string machineRoot_;
  std::string userRoot_;
};

}  // namespace qv
