// sip_options.h  the OPTIONS request that checks a gatekeeper, and its answer.
#pragma once

#include <cstddef>
#include <string>

#include "stun_message.h"

namespace qv::engine {

// "a.b.c.d" for an address number.
std::string AddressText(std::uint32_t address);

// An OPTIONS request from `local` to `gatekeeper` over `transport` ("UDP" or "TCP").
std::string BuildOptionsRequest(const Endpoint& gatekeeper, const Endpoint& local,
                                const std::string& transport, const std::string& callId,
                                const std::string& branch);

// True when `data` is a SIP response (any status) carrying `callId`.
bool IsResponseTo(const char* data, std::size_t size, const std::string& callId);

}  // namespace qv::engine
