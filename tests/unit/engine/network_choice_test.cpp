// network_choice_test.cpp  NAT detection over a scripted network, what each network type
// makes of the transports, the proxy record as the program writes and the engine reads
// it, and the SOCKS requests.
#include <gtest/gtest.h>

#include <cstring>

#include <map>
#include <set>

#include "calling/proxy_record.h"
#include "nat_detection.h"
#include "network_plan.h"
#include "socks_relay.h"

namespace qv::engine {
namespace {

// Addresses are plain numbers with the first part in the highest byte, so 0x0a000001 is 10.0.0.1.
constexpr std::uint32_t kServer1 = 0x0a000001, kServer2 = 0x0a000002;
constexpr std::uint16_t kPort = 3478;
constexpr Endpoint kLocal{0xc0a80002, 40000};

// A network described by what it lets through.
struct ScriptedNetwork : NatProber {
  bool udp = true;                 // binding requests get answers at all
  bool unsolicited = false;        // answers from the other address and port arrive
  bool nat = false;                // the server sees another address than ours
  bool symmetric = false;          // ... and another one for each destination
  std::set<std::uint16_t> tcpPorts;  // TCP ports where the detector answers STUN
  // Questions in the order they were asked, including those that got no answer.
  std::vector<std::string> probes;

  Endpoint LocalEndpoint() override { return kLocal; }
  // Notes the question before deciding on an answer, so a lost request still shows in the list. A
  // request for a changed address or port gets through only when unsolicited is set.
  std::optional<BindingResponse> Binding(const Endpoint& server, bool changeAddress,
                                         bool changePort) override {
    probes.push_back((server.address == kServer1 ? "binding 1" : "binding 2") +
                     std::string(changeAddress || changePort ? " changed" : ""));
    if (!udp) return std::nullopt;
    if ((changeAddress || changePort) && !unsolicited) return std::nullopt;
    BindingResponse response;
    response.mapped = nat ? Endpoint{0x50000001, 50000} : kLocal;
    // The mapped port is 50000 as seen by the first server and 50001 as seen by the second. That
    // difference is the only sign of a symmetric NAT in this network.
    if (symmetric && server.address == kServer2) response.mapped.port = 50001;
    response.changed = {kServer2, kPort + 1};
    return response;
  }
  // The answer depends on the port alone. The udp flag has no influence, so a case can block UDP
  // and leave chosen TCP ports open.
  bool TcpBinding(const Endpoint& server) override {
    probes.push_back("tcp " + std::to_string(server.port));
    return tcpPorts.count(server.port) != 0;
  }
};

// With UDP working, only an unchanged address together with unsolicited answers counts as open. A
// firewall without NAT gets the same type as the cone NATs. Without UDP the TCP ports decide: an
// answer on 3478 gives UDP blocked, one on 443 or 80 alone gives web ports only, and none gives
// nothing.
TEST(NatDetection, EachNetworkGetsItsType) {
  struct Case {
    const char* name;
    ScriptedNetwork network;
    NetworkType type;
  };
  auto net = [](bool udp, bool unsolicited, bool nat, bool symmetric,
                std::set<std::uint16_t> tcp) {
    ScriptedNetwork n;
    n.udp = udp, n.unsolicited = unsolicited, n.nat = nat, n.symmetric = symmetric;
    n.tcpPorts = std::move(tcp);
    return n;
  };
  Case cases[] = {
      {"open internet", net(true, true, false, false, {}), kNetworkOpen},
      {"no NAT but a filtering firewall", net(true, false, false, false, {}), kNetworkNat},
      {"full cone NAT", net(true, true, true, false, {}), kNetworkNat},
      {"restricted cone NAT", net(true, false, true, false, {}), kNetworkNat},
      {"symmetric NAT", net(true, false, true, true, {}), kNetworkSymmetricNat},
      {"UDP blocked, TCP anywhere", net(false, false, false, false, {kPort, 80, 443}),
       kNetworkUdpBlocked},
      {"only the web ports", net(false, false, false, false, {443}), kNetworkWebPortsOnly},
      {"only port 80", net(false, false, false, false, {80}), kNetworkWebPortsOnly},
      {"nothing at all, or a dead detector", net(false, false, false, false, {}),
       kNetworkNothing},
  };
  // The loop variable is not const because the detection calls add to the network's probe list.
  for (Case& c : cases) {
    EXPECT_EQ(DetectNetworkType(c.network, kServer1, kServer2, kPort), c.type) << c.name;
  }
}

// The first answer shows 50000 instead of the local port 40000, so there is a NAT. The changed
// request stays unanswered, and asking the second address gives 50001. Two mappings for one local
// endpoint mean a symmetric NAT.
TEST(NatDetection, SymmetricNatIsFoundByAskingTheOtherAddress) {
  ScriptedNetwork n;
  n.nat = n.symmetric = true;
  DetectNetworkType(n, kServer1, kServer2, kPort);
  EXPECT_EQ(n.probes, (std::vector<std::string>{"binding 1", "binding 1 changed", "binding 2"}));
}

// One unanswered binding request is enough to give up on UDP. The detector's own port is then
// tried before 443 and 80.
TEST(NatDetection, WithoutUdpOnlyTheDetectorsOwnTcpAnswersAreAsked) {
  ScriptedNetwork n;
  n.udp = false;
  EXPECT_EQ(DetectNetworkType(n, kServer1, kServer2, kPort), kNetworkNothing);
  EXPECT_EQ(n.probes, (std::vector<std::string>{"binding 1", "tcp 3478", "tcp 443", "tcp 80"}));
}

// Types 4 and 5 replace the given port 5060 with 443, the others keep it. STUN is used for type 1
// alone, since type 0 has no NAT to see through and the rest do not use UDP.
TEST(NetworkPlan, EachTypeChoosesItsTransportAndSaysWhatItCannotDo) {
  ProxySettings socks;
  socks.use = true, socks.type = 5, socks.server = "proxy.example", socks.port = 1080;
  struct Case {
    std::int32_t type;
    ProxySettings proxy;
    SipTransport transport;
    std::uint16_t gatekeeperPort;
    bool stun, viaSocks, limited;
  };
  const Case cases[] = {
      {0, {}, SipTransport::Udp, 5060, false, false, false},
      {1, {}, SipTransport::Udp, 5060, true, false, false},
      {2, {}, SipTransport::Tcp, 5060, false, false, false},
      {3, {}, SipTransport::Tcp, 5060, false, false, true},
      {4, {}, SipTransport::Tls, 443, false, false, true},
      {5, {}, SipTransport::Tls, 443, false, false, true},
      {5, socks, SipTransport::Tls, 443, false, true, true},
      {4, socks, SipTransport::Tls, 443, false, false, true},  // the proxy is for type 5 only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.proxy.use ? " with proxy" : ""));
    const NetworkPlan plan = PlanNetwork(c.type, 5060, 51200, c.proxy);
    EXPECT_EQ(plan.transport, c.transport);
    EXPECT_EQ(plan.gatekeeperPort, c.gatekeeperPort);
    EXPECT_EQ(plan.useStun, c.stun);
    EXPECT_EQ(plan.viaSocks, c.viaSocks);
    // A null limitation means there is nothing to tell the user, so only its presence is compared,
    // not its wording.
    EXPECT_EQ(plan.limitation != nullptr, c.limited);
    EXPECT_EQ(plan.rtpPort, 51200);
  }
  EXPECT_EQ(PlanNetwork(0, 5060, 0, {}).rtpPort, 0) << "0: any port";
  // 70000 does not fit in 16 bits. A plain cast would turn it into port 4464, so the plan has to
  // check the range first.
  EXPECT_EQ(PlanNetwork(0, 5060, 70000, {}).rtpPort, 0) << "not a port";
}

// Writer and reader share nothing but the byte layout, so a change to one side alone makes this
// round trip fail. The port goes in as text and comes out as a number.
TEST(ProxyRecord, TheEngineReadsWhatTheProgramWrites) {
  ProxyFields fields;
  fields.useProxy = 1;
  fields.proxyType = 5;
  fields.server = "socks.example";
  fields.portText = "1081";
  fields.userId = "someone";
  fields.password = "secret";
  const ProxyRecord record = BuildProxyRecord(fields);
  const ProxySettings read = ParseProxyRecord(record.data());
  EXPECT_TRUE(read.use);
  EXPECT_EQ(read.type, 5);
  EXPECT_EQ(read.server, "socks.example");
  EXPECT_EQ(read.port, 1081);
  EXPECT_EQ(read.user, "someone");
  EXPECT_EQ(read.password, "secret");

  // Texts filling their whole field (no terminator) stop at the field's end.
  ProxyRecord full{};
  // The server text starts at byte 8 and the user at byte 76. The server stops after 65 characters
  // although 66 bytes are filled, while the user takes all 129. Reading past either limit would
  // run into the bytes of the next field.
  std::memset(full.data() + 8, 's', 66);
  std::memset(full.data() + 76, 'u', 129);
  const ProxySettings cut = ParseProxyRecord(full.data());
  EXPECT_EQ(cut.server, std::string(65, 's'));
  EXPECT_EQ(cut.user, std::string(129, 'u'));
  // A null record is accepted and means that no proxy is used.
  EXPECT_FALSE(ParseProxyRecord(nullptr).use);
}

// Port 5060 is 0x13c4 and is sent as 0x13, 0xc4. SOCKS 4 puts the port before the address and
// closes the user name with a zero; SOCKS 5 puts the address first and the port last.
TEST(Socks, RequestsCarryTheTargetInNetworkOrder) {
  const Endpoint target{0x0a010203, 5060};
  EXPECT_EQ(Socks4ConnectRequest(target, "me"),
            (std::vector<unsigned char>{4, 1, 0x13, 0xc4, 10, 1, 2, 3, 'm', 'e', 0}));
  EXPECT_EQ(Socks5Greeting(false), (std::vector<unsigned char>{5, 1, 0}));
  // The second byte counts the methods that follow: 0 for no sign-in and, when there is a password
  // to give, 2 for name and password.
  EXPECT_EQ(Socks5Greeting(true), (std::vector<unsigned char>{5, 2, 0, 2}));
  EXPECT_EQ(Socks5ConnectRequest(target),
            (std::vector<unsigned char>{5, 1, 0, 1, 10, 1, 2, 3, 0x13, 0xc4}));
  EXPECT_EQ(Socks5PasswordRequest("ab", "xyz"),
            (std::vector<unsigned char>{1, 2, 'a', 'b', 3, 'x', 'y', 'z'}));
  // A name of 300 characters is announced as 255. Keeping only the low byte of the length would
  // announce 44 and leave the rest of the name to be read as the password.
  const std::string longName(300, 'n');
  EXPECT_EQ(Socks5PasswordRequest(longName, "").at(1), 255) << "lengths are one byte";
}

}  // namespace
}  // namespace qv::engine
