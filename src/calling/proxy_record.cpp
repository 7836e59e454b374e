// proxy_record.cpp  fixed offsets, little-endian numbers as the engine reads them.
#include "calling/proxy_record.h"

#include <cstdint>
#include <cstring>

#include "settings/profile.h"

namespace qv {
namespace {

// Lays the proxy settings out at fixed offsets in one record. BuildProxyRecord starts from zeroed
// bytes, and PutText copies at most size - 1 of them without writing a terminator, so the zero
// left behind ends each text. ReadProxyFields collects the input from the Profile.
void PutText(ProxyRecord& record, std::size_t offset, std::size_t size, const std::string& text) {
  const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(record.data() + offset, text.data(), length);
}

void Put32(ProxyRecord& record, std::size_t offset, std::int32_t value) {
  std::memcpy(record.data() + offset, &value, 4);
}

}  // namespace

unsigned ProxyPortNumber(const std::string& text) {
  // Five digits reach at most 99999, so the sum cannot overflow; "70000" gets through the loop and
  // becomes 0 at the range test.
  if (text.empty() || text.size() > 5) return 0;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value <= 65535 ? value : 0;
}

ProxyRecord BuildProxyRecord(const ProxyFields& fields) {
  ProxyRecord record{};
  Put32(record, 0, fields.useProxy);
  Put32(record, 4, fields.proxyType);
  PutText(record, 8, 65, fields.server);
  const std::uint16_t port = static_cast<std::uint16_t>(ProxyPortNumber(fields.portText));
  // The server text fills bytes 8 to 72, so byte 73 stays zero as padding before the port.
  std::memcpy(record.data() + 74, &port, 2);
  PutText(record, 76, 129, fields.userId);
  PutText(record, 205, 65, fields.password);
  return record;
}

ProxyFields ReadProxyFields(const Profile& profile) {
  ProxyFields fields;
  fields.useProxy = profile.GetUseProxy();
  fields.proxyType = profile.GetProxyType();
  profile.GetProxyServer(fields.server, 65);
  profile.GetProxyPort(fields.portText);
  profile.GetProxyId(fields.userId, 129);
  profile.GetProxyPassword(fields.password, 65);
  return fields;
}

}  // namespace qv
