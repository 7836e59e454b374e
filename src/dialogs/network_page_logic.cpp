// network_page_logic.cpp  the proxy area is usable only for a very strict firewall.
#include "dialogs/network_page_logic.h"

#include <charconv>

#include "settings/profile.h"

namespace qv {
namespace {

// Keeps the Network page's rules free of widgets. Load turns the profile into a NetworkControls,
// the rule methods recompute its enabled and visible flags after a change, and Writes turns it
// into an ordered plan for the profile. ProxyAreaRule is the centre: loading, choosing a type and
// taking over a stored type all end in it, and it hands over to ProxyTypeChanged only when the
// proxy details are usable.
constexpr std::size_t kProxyFieldCapacity = 260;
constexpr int kSocks4 = 4;
constexpr int kSocks5 = 5;

}  // namespace

NetworkControls NetworkPageLogic::Load(bool idle) const {
  NetworkControls c;
  c.wizardEnabled = idle;
  const int type = profile_.GetNetworkType();
  c.networkType = type >= 0 && type <= kVeryStrictFirewall ? type : 0;
  c.autoDetect = profile_.GetNetworkAutoDetect() != 0;
  c.rtpPort = std::to_string(profile_.GetRtpPort());
  c.useProxy = profile_.GetUseProxy() == 1;
  c.useQvSocks = profile_.GetUseQvSocks() != 0;
  // In the other cases the proxy fields keep their defaults. Writes skips them under the same
  // condition, so the saved details survive an apply that leaves both boxes alone.
  if (c.useProxy && !c.useQvSocks) {
    // The combo box index is 1 for SOCKS v5; any other stored value shows as v4 at index 0.
    c.proxyType = profile_.GetProxyType() == kSocks5 ? 1 : 0;
    profile_.GetProxyServer(c.server, kProxyFieldCapacity);
    profile_.GetProxyPort(c.port, kProxyFieldCapacity);
    profile_.GetProxyId(c.userId, kProxyFieldCapacity);
    profile_.GetProxyPassword(c.password, kProxyFieldCapacity);
  }
  ProxyAreaRule(c, type >= kVeryStrictFirewall);
  return c;
}

// The flags depend on each other: with the area offered, the proxy in use and useQvSocks set, the
// quorvin box is visible but details, user ID and password are all disabled.
void NetworkPageLogic::ProxyAreaRule(NetworkControls& c, bool offered) {
  c.proxyAreaEnabled = offered;
  if (c.useProxy) {
    c.qvSocksVisible = offered;
    c.detailsEnabled = offered && !c.useQvSocks;
  } else {
    c.qvSocksVisible = false;
    c.detailsEnabled = false;
  }
  if (!c.detailsEnabled) {
    c.userIdEnabled = false;
    c.passwordEnabled = false;
  } else {
    ProxyTypeChanged(c);
  }
}

void NetworkPageLogic::NetworkTypeChosen(NetworkControls& c, int type) {
  c.networkType = type;
  ProxyAreaRule(c, type == kVeryStrictFirewall);
}

void NetworkPageLogic::ProxyTypeChanged(NetworkControls& c) {
  // A SOCKS v4 request carries a user ID too, so only the password goes.
  c.userIdEnabled = true;
  c.passwordEnabled = c.proxyType == 1;
}

int NetworkPageLogic::RandomPort(const std::function<unsigned()>& draw) {
  for (;;) {
    // The remainder lies in 0..65535, so a draw of 70000 becomes 4464. Values outside the port
    // range are drawn again, so `draw` has to give a usable one eventually.
    const unsigned value = draw() % 65536u;
    if (value >= static_cast<unsigned>(kPortLow) && value <= static_cast<unsigned>(kPortHigh))
      return static_cast<int>(value);
  }
}

// On false the controls are untouched and the page needs no redraw.
bool NetworkPageLogic::TakeStoredType(NetworkControls& c) const {
  const int stored = profile_.GetNetworkType();
  if (stored == c.networkType || stored < 0 || stored > kVeryStrictFirewall) return false;
  c.networkType = stored;
  ProxyAreaRule(c, stored > 4);
  return true;
}

// Only spaces around the number are dropped. "80x" fails because parsing stops before the end,
// "+80" because from_chars takes no plus sign, and a number too large for int because it reports
// an error.
std::optional<int> NetworkPageLogic::PortValue(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  int value = 0;
  const auto [rest, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || rest != end || value < kPortLow || value > kPortHigh)
    return std::nullopt;
  return value;
}

ProfileWritePlan NetworkPageLogic::Writes(
    NetworkControls& c, const std::function<std::optional<SocksServer>()>& socks) const {
  ProfileWritePlan plan;
  // Each step captures its value by copy, so later changes to the controls do not alter the plan.
  plan.Add("NETWORK AUTO DETECT", [v = c.autoDetect](const Profile& p) { p.SetNetworkAutoDetect(v); });
  plan.Add("USE PROXY", [v = c.useProxy](const Profile& p) { p.SetUseProxy(v); });
  plan.Add("RTP PORT", [v = PortValue(c.rtpPort).value_or(kDefaultPort)](const Profile& p) {
    p.SetRtpPort(v);
  });
  if (c.useProxy) {
    if (c.useQvSocks) {
      const std::optional<SocksServer> server = socks ? socks() : std::nullopt;
      if (server) {
        // Only type, server and port are replaced here; a stored proxy ID and password stay in the
        // profile.
        plan.Add("PROXY TYPE", [](const Profile& p) { p.SetProxyType(kSocks4); });
        plan.Add("PROXY SERVER", [v = server->host](const Profile& p) { p.SetProxyServer(v); });
        plan.Add("PROXY PORT", [v = std::to_string(server->port)](const Profile& p) {
          p.SetProxyPort(v);
        });
      } else {
        // Has to happen before "USE QV SOCKS" is added below, since that step captures the flag
        // and so stores false.
        c.useQvSocks = false;
      }
    } else {
      plan.Add("PROXY TYPE", [v = c.proxyType == 1 ? kSocks5 : kSocks4](const Profile& p) {
        p.SetProxyType(v);
      });
      plan.Add("PROXY SERVER", [v = c.server](const Profile& p) { p.SetProxyServer(v); });
      plan.Add("PROXY PORT", [v = c.port](const Profile& p) { p.SetProxyPort(v); });
      plan.Add("PROXY ID", [v = c.userId](const Profile& p) { p.SetProxyId(v); });
      plan.Add("PROXY PASSWORD", [v = c.password](const Profile& p) { p.SetProxyPassword(v); });
    }
  }
  plan.Add("USE QV SOCKS", [v = c.useQvSocks](const Profile& p) { p.SetUseQvSocks(v); });
  plan.Add("NETWORK TYPE", [v = c.networkType](const Profile& p) { p.SetNetworkType(v); });
  return plan;
}

}  // namespace qv
