// net_probe.h  the engine's direct network checks: STUN over UDP, SIP OPTIONS, TCP.
// Every call is bounded in time; nothing here blocks longer than its timeout.
#pragma once

#include <chrono>
#include <optional>

#include "nat_detection.h"
#include "stun_message.h"

namespace qv::engine {

using Milliseconds = std::chrono::milliseconds;

// One STUN binding exchange from a fresh socket (the reflector check).
std::optional<BindingResponse> StunBinding(const Endpoint& server, Milliseconds timeout);

// True when any SIP response to an OPTIONS arrives within `timeout` (UDP, or TCP).
bool SipOptionsAnswered(const Endpoint& gatekeeper, bool overTcp, Milliseconds timeout);

// One STUN binding exchange over a TCP connection (RFC 5389 framing), all within `timeout`:
// nothing when the connection is refused or the answer is not a binding response.
std::optional<BindingResponse> StunBindingOverTcp(const Endpoint& server, Milliseconds timeout);

// The NAT tests over one UDP socket bound to the address that routes to the detector.
class SocketNatProber : public NatProber {
 public:
  SocketNatProber(const Endpoint& detector, Milliseconds perTestTimeout);
  ~SocketNatProber() override;
  SocketNatProber(const SocketNatProber&) = delete;
  SocketNatProber& operator=(const SocketNatProber&) = delete;

  Endpoint LocalEndpoint() override { return local_; }
  std::optional<BindingResponse> Binding(const Endpoint& server, bool changeAddress,
                                         bool changePort) override;
  bool TcpBinding(const Endpoint& server) override;

 private:
  int socket_ = -1;
  Endpoint local_;
  Milliseconds timeout_;
};

}  // namespace qv::engine
