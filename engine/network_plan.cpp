// network_plan.cpp  one switch from network type to transport.
#include "network_plan.h"

#include <cstring>

namespace qv::engine {
namespace {
// Decodes the fixed-layout proxy record and turns a network type number into the transport, port
// and STUN or SOCKS choices for SIP. The functions keep no state; PlanNetwork looks at the proxy
// settings only for type 5 and unknown types.
std::string FieldText(const unsigned char* record, std::size_t offset, std::size_t size) {
  const char* start = reinterpret_cast<const char*>(record + offset);
  return std::string(start, strnlen(start, size));
}
std::int32_t Read32(const unsigned char* p) {
  std::int32_t v;
  // Copied because the record need not be aligned for a 32-bit read; the bytes are taken in the
  // machine's own order.
  std::memcpy(&v, p, 4);
  return v;
}
}  // namespace

ProxySettings ParseProxyRecord(const unsigned char* record) {
  ProxySettings proxy;
  // A null record gives the defaults, with the proxy off.
  if (!record) return proxy;
  proxy.use = Read32(record) != 0;
  proxy.type = Read32(record + 4);
  proxy.server = FieldText(record, 8, 65);
  std::uint16_t port;
  // The server text ends at 8 + 65 = 73; one byte is skipped so that the port sits at an even
  // offset.
  std::memcpy(&port, record + 74, 2);
  proxy.port = port;
  proxy.user = FieldText(record, 76, 129);
  proxy.password = FieldText(record, 205, 65);
  return proxy;
}

NetworkPlan PlanNetwork(std::int32_t networkType, std::uint16_t gatekeeperPort,
                        std::int32_t rtpPort, const ProxySettings& proxy) {
  NetworkPlan plan;
  plan.gatekeeperPort = gatekeeperPort;
  // Out-of-range values become 0, any port; a bare cast would turn 70000 into 4464.
  plan.rtpPort = rtpPort > 0 && rtpPort < 65536 ? static_cast<std::uint16_t>(rtpPort) : 0;
  switch (networkType) {
    case 0:
      break;
    case 1:
      plan.useStun = true;
      break;
    case 2:
      plan.transport = SipTransport::Tcp;
      break;
    case 3:
      plan.transport = SipTransport::Tcp;
      plan.limitation = "network type 3: SIP over TCP, but RTP still needs UDP";
      break;
    case 4:
      plan.transport = SipTransport::Tls;
      plan.gatekeeperPort = 443;
      plan.limitation = "network type 4: SIP over TLS on 443, but RTP still needs UDP";
      break;
    case 5:
    // Unknown numbers are handled like the most restricted network.
    default:
      plan.transport = SipTransport::Tls;
      plan.gatekeeperPort = 443;
      // All four conditions must hold, otherwise the plan is the same as for type 4 apart from its
      // trace text.
      if (proxy.use && (proxy.type == 4 || proxy.type == 5) && !proxy.server.empty() &&
          proxy.port != 0) {
        plan.viaSocks = true;
        plan.limitation = "network type 5: SIP through the SOCKS proxy; RTP cannot use it";
      } else {
        plan.limitation = "network type 5 without a usable proxy: trying SIP over TLS on 443";
      }
      break;
  }
  return plan;
}

}  // namespace qv::engine
