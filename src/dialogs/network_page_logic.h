// network_page_logic.h  the Network page without widgets: the network type, the voice port
// and the proxy area with its enabling rule, and the values an apply writes, in order.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "dialogs/profile_write_plan.h"
#include "dialogs/settings_page_parts.h"

namespace qv {

class Profile;

struct NetworkControls {
  int networkType = 0;         // radios 1087..1092
  bool wizardEnabled = false;  // "Network Detect Wizard" 1086
  bool autoDetect = false;     // 1135
  std::string rtpPort;         // 1028, as typed
  bool useProxy = false;       // 1031
  bool proxyAreaEnabled = false;  // group 1040 and 1031
  bool useQvSocks = false;        // 1217
  bool qvSocksVisible = false;
  int proxyType = 0;              // 1010: 0 "SOCKS v4", 1 "SOCKS v5"
  std::string server;             // 1032
  std::string port;               // 1014
  std::string userId;             // 1033
  std::string password;           // 1015
  bool detailsEnabled = false;    // 1010, 1032, 1014 and the labels 1035..1039
  bool userIdEnabled = false;     // 1033
  bool passwordEnabled = false;   // 1015
};

class NetworkPageLogic {
 public:
  static constexpr int kPortLow = 1024;
  static constexpr int kPortHigh = 65500;
  static constexpr int kDefaultPort = 51200;
  static constexpr int kVeryStrictFirewall = 5;

  explicit NetworkPageLogic(const Profile& profile) : profile_(profile) {}

  NetworkControls Load(bool idle) const;
  // Which controls of the proxy area are usable; the area is offered with a very strict
  // firewall only.
  static void ProxyAreaRule(NetworkControls& controls, bool offered);
  // A radio chosen: the area follows the type.
  static void NetworkTypeChosen(NetworkControls& controls, int type);
  // 1010 changed: SOCKS v5 carries a user ID and a password, v4 a user ID only.
  static void ProxyTypeChanged(NetworkControls& controls);
  // "Select": draws until a number lies in the port range.
  static int RandomPort(const std::function<unsigned()>& draw);
  // After the network wizard: true when the stored type differs and was taken into the page.
  bool TakeStoredType(NetworkControls& controls) const;

  // The port field's value, or none when it is not an integer of the range.
  static std::optional<int> PortValue(const std::string& text);
  // The writes of an apply; with "I'll use quorvin socks proxy server" the service's SOCKS
  // server is asked for, and the box is cleared when there is none. Needs a valid port.
  ProfileWritePlan Writes(NetworkControls& controls,
                          const std::function<std::optional<SocksServer>()>& socks) const;

 private:
  const Profile& profile_;
};

}  // namespace qv
