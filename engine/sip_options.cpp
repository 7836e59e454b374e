// sip_options.cpp  a minimal, well-formed OPTIONS and a tolerant check of the answer.
#include "sip_options.h"

#include <cstdio>
#include <string_view>

namespace qv::engine {

// Builds a SIP OPTIONS request as text and recognises the answer to it, without touching a socket.
// The same Call-ID must go into the request and into the later check, as it is what ties an answer
// to its request. Addresses are numbers with the first part highest, so 0x7F000001 prints as
// 127.0.0.1.
std::string AddressText(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xff,
                (address >> 8) & 0xff, address & 0xff);
  return text;
}

std::string BuildOptionsRequest(const Endpoint& gatekeeper, const Endpoint& local,
                                const std::string& transport, const std::string& callId,
                                const std::string& branch) {
  const std::string to = AddressText(gatekeeper.address) + ":" + std::to_string(gatekeeper.port);
  const std::string from = AddressText(local.address) + ":" + std::to_string(local.port);
  std::string request;
  request += "OPTIONS sip:" + to + " SIP/2.0\r\n";
  // SIP wants the z9hG4bK prefix on a branch; rport asks for the answer to go to the port the
  // request really came from, which matters behind NAT.
  request += "Via: SIP/2.0/" + transport + " " + from + ";branch=z9hG4bK" + branch + ";rport\r\n";
  request += "Max-Forwards: 70\r\n";
  request += "From: <sip:check@" + from + ">;tag=" + branch + "\r\n";
  request += "To: <sip:" + to + ">\r\n";
  request += "Call-ID: " + callId + "\r\n";
  request += "CSeq: 1 OPTIONS\r\n";
  request += "Contact: <sip:check@" + from + ">\r\n";
  request += "Accept: application/sdp\r\n";
  request += "Content-Length: 0\r\n\r\n";
  return request;
}

bool IsResponseTo(const char* data, std::size_t size, const std::string& callId) {
  if (!data) return false;
  std::string_view text(data, size);
  if (text.substr(0, 8) != "SIP/2.0 ") return false;
  // The Call-ID header, long or compact form, must be ours.
  for (std::string_view name : {"\r\nCall-ID:", "\r\ni:", "\r\nCall-Id:", "\r\ncall-id:"}) {
    std::size_t at = text.find(name);
    if (at == std::string_view::npos) continue;
    std::size_t start = at + name.size();
    while (start < text.size() && text[start] == ' ') ++start;
    // The first spelling found decides: a foreign id gives false, and the later spellings are not
    // tried.
    return text.substr(start, callId.size()) == callId;
  }
  return false;
}

}  // namespace qv::engine
