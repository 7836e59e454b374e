// stun_message.h  STUN binding requests and responses (RFC 3489 with the RFC 5389 cookie),
// enough for a reflector check and the classic NAT tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv::engine {

struct Endpoint {
  std::uint32_t address = 0;  // IPv4, first part most significant
  std::uint16_t port = 0;
  bool operator==(const Endpoint&) const = default;
};

using StunTransactionId = std::array<unsigned char, 12>;

// A binding request; the change flags ask the server to answer from its other address
// and/or port (CHANGE-REQUEST).
std::vector<unsigned char> BuildBindingRequest(const StunTransactionId& id, bool changeAddress,
                                               bool changePort);

struct BindingResponse {
  Endpoint mapped;   // where the server saw us (XOR-MAPPED-ADDRESS preferred)
  Endpoint changed;  // the server's other address and port (CHANGED-ADDRESS), 0 when absent
};

// The response to request `id`; nothing for anything else (other transactions, errors,
// short or malformed datagrams).
std::optional<BindingResponse> ParseBindingResponse(const unsigned char* data, std::size_t size,
                                                    const StunTransactionId& id);

}  // namespace qv::engine
