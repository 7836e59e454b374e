// nat_detection.h  classic NAT behaviour discovery (RFC 3489 tests I, II, III) plus STUN
// over TCP where UDP gets no answer, mapped to the program's six network types.
#pragma once

#include <cstdint>
#include <optional>

#include "stun_message.h"

namespace qv::engine {

enum NetworkType : std::int32_t {
  kNetworkOpen = 0,           // no NAT, UDP both ways
  kNetworkNat = 1,            // a cone NAT (full, restricted or port restricted)
  kNetworkSymmetricNat = 2,   // the mapping changes with the destination
  kNetworkUdpBlocked = 3,     // no UDP; TCP to any port
  kNetworkWebPortsOnly = 4,   // TCP only to the web ports (80, 443)
  kNetworkNothing = 5,        // nothing direct: a proxy is needed
};

// The network operations the tests need; the engine uses sockets, tests a script.
class NatProber {
 public:
  virtual ~NatProber() = default;
  // Our own address towards `server` (the address a socket would send from).
  virtual Endpoint LocalEndpoint() = 0;
  // One binding request from the probing socket, answered or not within the bound.
  virtual std::optional<BindingResponse> Binding(const Endpoint& server, bool changeAddress,
                                                 bool changePort) = 0;
  // Whether a binding request over TCP (RFC 5389 framing) to `server` got its response in
  // time. Only a live STUN server counts: a refused connection or some other program's
  // listener says nothing about the network.
  virtual bool TcpBinding(const Endpoint& server) = 0;
};

// The detector's two addresses and its port (the second address answers on port + 1).
// A detector that answers neither over UDP nor over TCP gives kNetworkNothing: the caller
// then asks its next detector.
NetworkType DetectNetworkType(NatProber& prober, std::uint32_t address1, std::uint32_t address2,
                              std::uint16_t port);

}  // namespace qv::engine
