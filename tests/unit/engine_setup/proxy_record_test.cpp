// proxy_record_test.cpp  the 284 bytes put_proxyInfo receives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "calling/proxy_record.h"
#include "unit/calling/lists_test_profile.h"
#include "settings/profile.h"

namespace qv::testing {
namespace {

// Checks the bytes that BuildProxyRecord lays out, starting either from a profile read by
// ReadProxyFields or from a hand-filled ProxyFields. The helpers read words, the port and texts
// back from raw offsets, so a field that moves makes a comparison fail.
std::uint32_t Word(const ProxyRecord& r, std::size_t offset) {
  std::uint32_t v;
  std::memcpy(&v, r.data() + offset, 4);
  return v;
}

std::uint16_t Port(const ProxyRecord& r) {
  std::uint16_t v;
  std::memcpy(&v, r.data() + 74, 2);
  return v;
}

// Reads up to the first zero byte, so a text without its terminator would run on and fail the
// comparison.
std::string Text(const ProxyRecord& r, std::size_t offset) {
  return reinterpret_cast<const char*>(r.data() + offset);
}

TEST(ProxyRecord, FieldsSitAtTheirOffsetsAndEverythingElseIsZero) {
  TempProfile temp;
  Profile& p = temp.profile;
  p.SetUseProxy(1);
  p.SetProxyType(5);
  p.SetProxyServer("socks.example");
  p.SetProxyPort("1081");
  p.SetProxyId("proxyuser");
  p.SetProxyPassword("proxypass");
  const ProxyRecord r = BuildProxyRecord(ReadProxyFields(p));
  EXPECT_EQ(Word(r, 0), 1u);
  EXPECT_EQ(Word(r, 4), 5u);
  EXPECT_EQ(Text(r, 8), "socks.example");
  EXPECT_EQ(Port(r), 1081);
  EXPECT_EQ(Text(r, 76), "proxyuser");
  EXPECT_EQ(Text(r, 205), "proxypass");
  auto zeroFrom = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) EXPECT_EQ(r[i], 0) << "byte " << i;
  };
  // "socks.example" has 13 characters and fills bytes 8 to 20, so the zeros start at 21.
  zeroFrom(8 + 13, 74);    // after the server text, including byte 73
  zeroFrom(76 + 9, 205);
  zeroFrom(205 + 9, 284);  // after the password, including the 14 bytes at 270
}

TEST(ProxyRecord, DefaultsGiveTheDefaultPort) {
  TempProfile temp;
  const ProxyRecord r = BuildProxyRecord(ReadProxyFields(temp.profile));
  EXPECT_EQ(Word(r, 0), 0u);
  EXPECT_EQ(Port(r), 1080);
}

TEST(ProxyRecord, LongTextsKeepTheirTerminatorInsideTheirField) {
  ProxyFields f;
  f.server = std::string(100, 's');
  f.userId = std::string(200, 'u');
  f.password = std::string(100, 'p');
  const ProxyRecord r = BuildProxyRecord(f);
  // The server text is cut from 100 to 64 characters and ends at byte 71. The user name keeps 128
  // of 200 and its terminator is byte 204, just before the password.
  EXPECT_EQ(Text(r, 8), std::string(64, 's'));
  EXPECT_EQ(r[73], 0);
  EXPECT_EQ(Text(r, 76), std::string(128, 'u'));
  EXPECT_EQ(Text(r, 205), std::string(64, 'p'));
  EXPECT_EQ(r[269], 0);
}

TEST(ProxyRecord, PortTextThatIsNotANumberGivesZero) {
  const struct {
    const char* text;
    unsigned port;
  } cases[] = {{"1080", 1080}, {"65535", 65535}, {"0", 0},    {"65536", 0}, {"12ab", 0},
               {"", 0},        {"-1", 0},        {" 80", 0},  {"99999999999", 0}};
  // The whole text must be a number up to 65535: "12ab" and " 80" give 0, not 12 or 80.
  for (const auto& c : cases) {
    EXPECT_EQ(ProxyPortNumber(c.text), c.port) << '"' << c.text << '"';
    ProxyFields f;
    f.portText = c.text;
    EXPECT_EQ(Port(BuildProxyRecord(f)), c.port) << c.text;
  }
}

}  // namespace
}  // namespace qv::testing
