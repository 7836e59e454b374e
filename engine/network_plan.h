// network_plan.h  what the network type and the proxy record change in the engine.
//
// Type 0 open          SIP over UDP to the gatekeeper's port; RTP on the predefined port;
//                      no STUN.
// Type 1 NAT           as 0, plus STUN against the reflector so the SDP carries our
//                      public address and port.
// Type 2 symmetric NAT SIP over TCP (one connection the NAT keeps open); STUN would give
//                      a wrong port, so none: the gateway must send RTP back to where it
//                      comes from (symmetric RTP, which the engine always does itself).
// Type 3 UDP blocked   SIP over TCP to the gatekeeper's port.
// Type 4 web ports     SIP over TLS to port 443 of the gatekeeper.
// Type 5 nothing       as 4; a SOCKS proxy from the record carries the SIP connection
//                      (a local relay, see socks_relay.h).
//
// What the stack cannot do: RTP only ever travels over UDP (liblinphone has no RTP over
// TCP/TLS and its tunnel needs a vendor server), so with types 3 to 5 a call is set up
// but its audio needs the UDP path the firewall may block; SOCKS (v4 or v5) cannot carry
// media at all, nor the SIP of types 0 to 2 (UDP). The proxy record is ignored for types
// 0 to 4 and when "USE PROXY" is 0.
#pragma once

#include <cstdint>
#include <string>

namespace qv::engine {

inline constexpr std::size_t kProxyRecordSize = 284;

struct ProxySettings {
  bool use = false;
  std::int32_t type = 0;  // 4 SOCKS v4, 5 SOCKS v5
  std::string server;
  std::uint16_t port = 0;
  std::string user;
  std::string password;
};

// Reads the 284-byte record (texts are cut at their field's end if unterminated).
ProxySettings ParseProxyRecord(const unsigned char* record);

enum class SipTransport { Udp, Tcp, Tls };

struct NetworkPlan {
  SipTransport transport = SipTransport::Udp;
  std::uint16_t gatekeeperPort = 0;  // where INVITEs go (443 for TLS, else the given port)
  bool useStun = false;
  bool viaSocks = false;      // SIP goes through the SOCKS proxy of `proxy`
  std::uint16_t rtpPort = 0;  // 0: any port
  const char* limitation = nullptr;  // a trace text when the type asks more than we can
};

NetworkPlan PlanNetwork(std::int32_t networkType, std::uint16_t gatekeeperPort,
                        std::int32_t rtpPort, const ProxySettings& proxy);

}  // namespace qv::engine
