// nat_detection.cpp  the decision tree of RFC 3489 section 10.1, one probe at a time.
#include "nat_detection.h"

namespace qv::engine {
namespace {

// No UDP answer: either UDP is blocked or the detector is not there. Only the detector
// itself answering over TCP tells the two apart (on its port: TCP goes anywhere; only on a
// web port: nothing else gets out). A refused connection proves nothing: a dead detector's
// host refuses too.
NetworkType ClassifyWithoutUdp(NatProber& prober, std::uint32_t address, std::uint16_t port) {
  if (prober.TcpBinding({address, port})) return kNetworkUdpBlocked;
  if (prober.TcpBinding({address, 443}) || prober.TcpBinding({address, 80})) {
    return kNetworkWebPortsOnly;
  }
  return kNetworkNothing;
}

}  // namespace

NetworkType DetectNetworkType(NatProber& prober, std::uint32_t address1, std::uint32_t address2,
                              std::uint16_t port) {
  const Endpoint primary{address1, port};
  // Test I: is there UDP at all, and where does the server see us?
  std::optional<BindingResponse> first = prober.Binding(primary, false, false);
  if (!first) return ClassifyWithoutUdp(prober, address1, port);

  Endpoint other = first->changed;
  if (other.address == 0) other = {address2, static_cast<std::uint16_t>(port + 1)};

  const Endpoint local = prober.LocalEndpoint();
  // Test II: an answer from the other address and port.
  const bool unsolicitedArrives = prober.Binding(primary, true, true).has_value();
  if (first->mapped == local) {
    // No NAT. Without unsolicited UDP a firewall filters like a NAT would.
    return unsolicitedArrives ? kNetworkOpen : kNetworkNat;
  }
  if (unsolicitedArrives) return kNetworkNat;  // full cone

  // Test I again, to the other address: a new mapping means a symmetric NAT.
  std::optional<BindingResponse> second = prober.Binding(other, false, false);
  if (!second) return kNetworkNat;  // the other address is unreachable: assume cone
  if (!(second->mapped == first->mapped)) return kNetworkSymmetricNat;
  // Test III would tell restricted from port restricted; both are cones for us.
  return kNetworkNat;
}

}  // namespace qv::engine
