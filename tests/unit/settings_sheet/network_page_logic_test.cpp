// The Network page's rules over a real Profile: the proxy area, the service's SOCKS server,
// the voice port and the apply order.
#include "dialogs/network_page_logic.h"

#include <gtest/gtest.h>

#include "temp_profile.h"

namespace qv {
namespace {

using Names = std::vector<std::string>;

// Checks the Network page rules on plain NetworkControls values over a temporary profile. Load
// fills the controls, the rule functions decide which parts of the proxy area are open, and Writes
// turns the controls into an ordered plan that Run stores. Some rules are static and need no
// profile, so those tests build the controls or the input directly.
class NetworkPageLogicTest : public ::testing::Test {
 protected:
  testing::TempProfile temp;
  const Profile& profile = temp.profile;
  NetworkPageLogic logic{temp.profile};

  // Stores a complete proxy of the user's own but no network type, so a test has to set type 5
  // itself before the proxy area opens.
  void StoreProxy() {
    profile.SetUseProxy(1);
    profile.SetProxyType(5);
    profile.SetProxyServer("socks.example.net");
    profile.SetProxyPort("1081");
    profile.SetProxyId("carol");
    profile.SetProxyPassword("hidden");
  }
};

TEST_F(NetworkPageLogicTest, ActivationFillsTheProxyOnlyForOwnProxies) {
  StoreProxy();
  profile.SetNetworkType(5);
  NetworkControls c = logic.Load(true);
  EXPECT_EQ(c.networkType, 5);
  EXPECT_TRUE(c.wizardEnabled);
  // The port was not stored by this test, so this is the value a fresh profile gives.
  EXPECT_EQ(c.rtpPort, "51200");
  // The control holds a list position while the profile holds the SOCKS version: stored 5 is shown
  // as entry 1, and entry 0 is stored as 4.
  EXPECT_EQ(c.proxyType, 1);
  EXPECT_EQ(c.server, "socks.example.net");
  EXPECT_EQ(c.port, "1081");
  EXPECT_EQ(c.userId, "carol");
  EXPECT_EQ(c.password, "hidden");
  EXPECT_TRUE(c.proxyAreaEnabled);
  EXPECT_TRUE(c.qvSocksVisible);
  EXPECT_TRUE(c.detailsEnabled);
  EXPECT_TRUE(c.passwordEnabled);

  // With the service's server in use, the user's own proxy stays in the profile but is not shown,
  // and its fields are closed.
  profile.SetUseQvSocks(1);
  c = logic.Load(false);
  EXPECT_FALSE(c.wizardEnabled);
  EXPECT_EQ(c.server, "");
  EXPECT_FALSE(c.detailsEnabled);
  EXPECT_FALSE(c.passwordEnabled);
  EXPECT_FALSE(c.userIdEnabled);
}

TEST_F(NetworkPageLogicTest, TheProxyAreaRule) {
  struct Case {
    bool offered, useProxy, qvSocks;
    int type;
    bool area, socksShown, details, userId, password;
  };
  // Each row meets one more condition. The area needs to be offered, the service's box also needs
  // useProxy, the detail fields also need the service's box to be off, and the password also needs
  // type 1.
  const Case cases[] = {
      {false, true, false, 1, false, false, false, false, false},
      {true, false, false, 1, true, false, false, false, false},
      {true, true, true, 1, true, true, false, false, false},
      {true, true, false, 0, true, true, true, true, false},  // SOCKS v4: no password
      {true, true, false, 1, true, true, true, true, true},
  };
  for (const Case& k : cases) {
    NetworkControls c;
    c.useProxy = k.useProxy;
    c.useQvSocks = k.qvSocks;
    c.proxyType = k.type;
    NetworkPageLogic::ProxyAreaRule(c, k.offered);
    const std::string label = std::to_string(k.offered) + std::to_string(k.useProxy) +
                              std::to_string(k.qvSocks) + std::to_string(k.type);
    EXPECT_EQ(c.proxyAreaEnabled, k.area) << label;
    EXPECT_EQ(c.qvSocksVisible, k.socksShown) << label;
    EXPECT_EQ(c.detailsEnabled, k.details) << label;
    EXPECT_EQ(c.userIdEnabled, k.userId) << label;
    EXPECT_EQ(c.passwordEnabled, k.password) << label;
  }
}

TEST_F(NetworkPageLogicTest, OnlyAVeryStrictFirewallOffersTheProxy) {
  StoreProxy();
  NetworkControls c = logic.Load(true);
  EXPECT_FALSE(c.proxyAreaEnabled);
  // The stored proxy has useProxy on and the service's box off, so the detail fields open together
  // with the area as soon as type 5 is reached.
  for (int type = 0; type < 6; ++type) {
    NetworkPageLogic::NetworkTypeChosen(c, type);
    EXPECT_EQ(c.proxyAreaEnabled, type == 5) << type;
    EXPECT_EQ(c.detailsEnabled, type == 5) << type;
  }
}

TEST_F(NetworkPageLogicTest, ApplyWritesInTheFixedOrder) {
  NetworkControls c = logic.Load(true);
  c.networkType = 5;
  c.autoDetect = true;
  c.rtpPort = "40000";
  c.useProxy = true;
  c.proxyType = 0;
  c.server = "10.0.0.9";
  c.port = "1080";
  c.userId = "dave";
  c.password = "pw";
  // The second argument looks up the service's SOCKS server. It is left empty because this plan
  // stores the typed proxy.
  const ProfileWritePlan plan = logic.Writes(c, {});
  // NETWORK TYPE is written last, after the proxy values that belong to it.
  EXPECT_EQ(plan.names(),
            (Names{"NETWORK AUTO DETECT", "USE PROXY", "RTP PORT", "PROXY TYPE", "PROXY SERVER",
                   "PROXY PORT", "PROXY ID", "PROXY PASSWORD", "USE QV SOCKS", "NETWORK TYPE"}));
  plan.Run(profile);
  EXPECT_EQ(profile.GetNetworkType(), 5);
  EXPECT_EQ(profile.GetRtpPort(), 40000);
  EXPECT_EQ(profile.GetProxyType(), 4);
  std::string text;
  profile.GetProxyPassword(text);
  EXPECT_EQ(text, "pw");
}

TEST_F(NetworkPageLogicTest, TheServicesSocksServer) {
  NetworkControls c = logic.Load(true);
  c.networkType = 5;
  c.useProxy = true;
  c.useQvSocks = true;
  ProfileWritePlan plan = logic.Writes(c, [] { return SocksServer{"198.51.100.7", 1085}; });
  // PROXY ID and PROXY PASSWORD drop out, because the service's server replaces the user's own.
  // Its address and port go into the same settings as a typed proxy, with type 4.
  EXPECT_EQ(plan.names(), (Names{"NETWORK AUTO DETECT", "USE PROXY", "RTP PORT", "PROXY TYPE",
                                 "PROXY SERVER", "PROXY PORT", "USE QV SOCKS", "NETWORK TYPE"}));
  plan.Run(profile);
  EXPECT_TRUE(c.useQvSocks);
  EXPECT_EQ(profile.GetUseQvSocks(), 1);
  EXPECT_EQ(profile.GetProxyType(), 4);
  std::string text;
  profile.GetProxyServer(text);
  EXPECT_EQ(text, "198.51.100.7");
  profile.GetProxyPort(text);
  EXPECT_EQ(text, "1085");

  // Without a server from the service the box is cleared.
  logic.Writes(c, [] { return std::optional<SocksServer>(); }).Run(profile);
  // Writes takes the controls by reference and clears the box in them as well, so the page shows
  // the same thing as the profile.
  EXPECT_FALSE(c.useQvSocks);
  EXPECT_EQ(profile.GetUseQvSocks(), 0);
}

TEST_F(NetworkPageLogicTest, ThePortField) {
  // Both ends of the range, 1024 and 65500, are allowed. Surrounding spaces are ignored, but
  // letters after the digits make the whole text invalid.
  const std::pair<std::string, std::optional<int>> cases[] = {
      {"1024", 1024}, {"65500", 65500}, {" 51200 ", 51200}, {"1023", std::nullopt},
      {"65501", std::nullopt}, {"", std::nullopt}, {"12ab", std::nullopt}, {"-5", std::nullopt}};
  for (const auto& [text, value] : cases) EXPECT_EQ(NetworkPageLogic::PortValue(text), value) << text;
}

TEST_F(NetworkPageLogicTest, ARandomPortLiesInTheRange) {
  // Draws are cut to 16 bits and repeated until one lies between 1024 and 65500. 5 and 1023 are
  // too low and 65535 is too high; 72000 becomes 72000 - 65536 = 6464 and is taken, so the fifth
  // draw is never used.
  const unsigned draws[] = {5, 65535, 1023, 70000 + 2000, 9};
  std::size_t next = 0;
  EXPECT_EQ(NetworkPageLogic::RandomPort([&] { return draws[next++]; }), 6464);
  EXPECT_EQ(next, 4u);
}

TEST_F(NetworkPageLogicTest, TheWizardsTypeIsTakenIn) {
  NetworkControls c = logic.Load(true);
  EXPECT_FALSE(logic.TakeStoredType(c));
  // Changes the profile behind the loaded controls, as the wizard does. TakeStoredType reports
  // true only when the stored type differs from the one shown, and it then applies the proxy area
  // rule too.
  profile.SetNetworkType(5);
  EXPECT_TRUE(logic.TakeStoredType(c));
  EXPECT_EQ(c.networkType, 5);
  EXPECT_TRUE(c.proxyAreaEnabled);
}

}  // namespace
}  // namespace qv
