// stun_message.cpp  encodes and checks STUN messages byte by byte, bounds first.
#include "stun_message.h"

namespace qv::engine {
namespace {
// Writes STUN binding requests and reads the answers, with the numbers in network byte order. The
// parser checks type, length, cookie and transaction id before it walks the attributes, and one
// attribute running past the end rejects the whole message. The caller must keep the id it sent,
// as the answer is matched against it.
constexpr std::uint16_t kBindingRequest = 0x0001;
constexpr std::uint16_t kBindingSuccess = 0x0101;
constexpr std::uint16_t kMappedAddress = 0x0001;
constexpr std::uint16_t kChangeRequest = 0x0003;
constexpr std::uint16_t kChangedAddress = 0x0005;
constexpr std::uint16_t kXorMappedAddress = 0x0020;
constexpr std::uint16_t kXorMappedAddressOld = 0x8020;
constexpr std::uint32_t kMagicCookie = 0x2112A442;
constexpr std::size_t kHeaderSize = 20;

void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v >> 16));
  Put16(out, static_cast<std::uint16_t>(v));
}
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::uint32_t Get32(const unsigned char* p) {
  return static_cast<std::uint32_t>(Get16(p)) << 16 | Get16(p + 2);
}

// An IPv4 address attribute value (family 1); nothing for IPv6 or a short value.
std::optional<Endpoint> ReadAddress(const unsigned char* value, std::size_t length, bool xored) {
  // The value is a reserved byte, the family, two port bytes and four address bytes, hence at
  // least 8.
  if (length < 8 || value[1] != 0x01) return std::nullopt;
  Endpoint e{Get32(value + 4), Get16(value + 2)};
  if (xored) {
    // The port is masked with the cookie's upper half: 0x32D6 on the wire becomes 0x13C4, port
    // 5060.
    e.port ^= static_cast<std::uint16_t>(kMagicCookie >> 16);
    e.address ^= kMagicCookie;
  }
  return e;
}
}  // namespace

std::vector<unsigned char> BuildBindingRequest(const StunTransactionId& id, bool changeAddress,
                                               bool changePort) {
  std::vector<unsigned char> out;
  const bool change = changeAddress || changePort;
  Put16(out, kBindingRequest);
  // The length leaves out the 20-byte header: 4 bytes of attribute head plus 4 of flags make 8.
  Put16(out, change ? 8 : 0);
  Put32(out, kMagicCookie);
  out.insert(out.end(), id.begin(), id.end());
  if (change) {
    Put16(out, kChangeRequest);
    Put16(out, 4);
    // Asking for both changes gives 6.
    Put32(out, (changeAddress ? 4u : 0u) | (changePort ? 2u : 0u));
  }
  return out;
}

std::optional<BindingResponse> ParseBindingResponse(const unsigned char* data, std::size_t size,
                                                    const StunTransactionId& id) {
  if (!data || size < kHeaderSize) return std::nullopt;
  if (Get16(data) != kBindingSuccess) return std::nullopt;
  const std::size_t length = Get16(data + 2);
  if (length % 4 != 0 || kHeaderSize + length > size) return std::nullopt;
  if (Get32(data + 4) != kMagicCookie) return std::nullopt;
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (data[8 + i] != id[i]) return std::nullopt;
  }
  BindingResponse response;
  bool haveMapped = false;
  bool haveXor = false;
  std::size_t at = kHeaderSize;
  const std::size_t end = kHeaderSize + length;
  while (at + 4 <= end) {
    const std::uint16_t type = Get16(data + at);
    const std::size_t valueLength = Get16(data + at + 2);
    const unsigned char* value = data + at + 4;
    if (at + 4 + valueLength > end) return std::nullopt;
    // The XOR form wins in either order: it overwrites a plain address seen earlier, and haveXor
    // keeps a later plain one out.
    if (type == kXorMappedAddress || type == kXorMappedAddressOld) {
      if (auto e = ReadAddress(value, valueLength, true)) response.mapped = *e, haveXor = haveMapped = true;
    } else if (type == kMappedAddress && !haveXor) {
      if (auto e = ReadAddress(value, valueLength, false)) response.mapped = *e, haveMapped = true;
    } else if (type == kChangedAddress) {
      if (auto e = ReadAddress(value, valueLength, false)) response.changed = *e;
    }
    // Values are padded to a multiple of 4 but their length does not count the padding, so a
    // 5-byte value moves the position by 12.
    at += 4 + ((valueLength + 3) & ~std::size_t{3});
  }
  if (!haveMapped) return std::nullopt;
  return response;
}

}  // namespace qv::engine
