// proxy_record.h  the 284-byte record put_proxyInfo takes, built from the Profile.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace qv {

class Profile;

inline constexpr std::size_t kProxyRecordSize = 284;
using ProxyRecord = std::array<unsigned char, kProxyRecordSize>;

struct ProxyFields {
  int useProxy = 0;
  int proxyType = 0;
  std::string server;
  std::string portText;  // "PROXY PORT" as the Profile keeps it
  std::string userId;
  std::string password;
};

// Offsets 0 use, 4 type, 8 server (65), 74 port (16 bits), 76 ID (129), 205 password (65);
// texts are cut to leave their terminator, every other byte is zero. A port text that is
// not a number from 0 to 65535 gives port 0.
ProxyRecord BuildProxyRecord(const ProxyFields& fields);
ProxyFields ReadProxyFields(const Profile& profile);

// "1080" -> 1080; anything else (blank, signs, letters, too large) -> 0.
unsigned ProxyPortNumber(const std::string& text);

}  // namespace qv
