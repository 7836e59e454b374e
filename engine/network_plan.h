// network_plan.h  what the network type and the proxy record change in the engine.
//
// Every type: RTP (and RTCP) over UDP from "RTP PORT" (any port when 0), symmetric RTP
// (we send to where the gateway's media come from).
//
// Type 0 open          SIP over UDP to the gatekeeper's port; no STUN.
// Type 1 NAT           as 0, plus STUN against the reflector gatekeeper, so the SDP
//                      carries our public address and port.
// Type 2 symmetric NAT SIP over TCP to the gatekeeper's port (one connection the NAT keeps
//                      open); no STUN (a symmetric NAT maps each destination anew, so
//                      the STUN answer would be wrong); the gateway must answer RTP
//                      where it comes from.
// Type 3 UDP blocked   SIP over TCP to the gatekeeper's port.
// Type 4 web ports     SIP over TLS to port 443 of the gatekeeper.
// Type 5 nothing       with a usable proxy record ("USE PROXY" 1, type 4 = SOCKS v4 or
//                      5 = SOCKS v5, a server and a port): SIP over plain TCP to port 443
//                      of the gatekeeper through the SOCKS proxy (a local relay, see
//                      socks_relay.h; TLS cannot run over the relay because the stack
//                      would check the certificate against 127.0.0.1); without one, as 4.
//
// The program checks the gatekeeper the way the type sends SIP; one that answers only over
// UDP makes it store type 0 or 1 instead (calling/voice_engine.cpp).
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
