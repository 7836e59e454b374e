// The reply records, each filled from a reply built here in the service's vocabulary.
#include <gtest/gtest.h>

#include "service/account_info.h"
#include "service/carrier_list.h"
#include "service/config_file.h"
#include "service/host_list.h"
#include "service/reply_numbers.h"
#include "service/service_config.h"
#include "service_test_support.h"
#include "skin/xml/xml_parser.h"

namespace qv {
namespace {

using service_testing::Container;
using service_testing::Element;
using service_testing::TraceFolder;
using service_testing::XmlReply;

// Returns the parser's own verdict, so a test can assert it or pass over it. The record is the
// handler that takes the elements, so parsing fills it in place. A second call on the same object
// works on top of what the first one left there, and several tests below depend on that.
bool ParseInto(XmlHandler& record, const std::string& text) {
  XmlParser parser(record);
  return parser.Parse(text.data(), static_cast<std::ptrdiff_t>(text.size()));
}

TEST(ReplyNumberTest, ReadsLikeTheCLibrary) {
  // Leading blanks and one sign are accepted and reading stops at the first character that is no
  // digit: "12abc" gives 12 and "3.9" gives 3. In "- 5" the blank after the sign ends the number
  // before it starts, so the result is 0. Values out of range stop at the 32-bit limits and do not
  // wrap.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"42", 42},        {"  17", 17},          {"-2500", -2500}, {"+8", 8},
      {"12abc", 12},     {"abc", 0},            {"", 0},          {"- 5", 0},
      {"3.9", 3},        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadReplyNumber(text), value) << text;
}

TEST(AddressNumberTest, FirstPartIsMostSignificant) {
  // Parts fill the number from the top byte down: 10 becomes 0x0A, then 1, 2 and 3 follow. With
  // "10.1" the two low bytes stay zero, and a fifth part is ignored.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"10.1.2.3", 0x0A010203u}, {"10.1", 0x0A010000u}, {"127.0.0.1", 0x7F000001u},
      {"", 0u},                  {"1.2.3.4.5", 0x01020304u}, {"255.255.255.255", 0xFFFFFFFFu}};
  for (const auto& [text, number] : cases) EXPECT_EQ(AddressToNumber(text), number) << text;
}

class ServiceConfigTest : public ::testing::Test {
 protected:
  // The minimum durations are kept outside the ServiceConfig object, so the 31 and 42 read by one
  // test would still hold in the next one. Setting both to 20 after each test keeps the order of
  // tests from mattering.
  void TearDown() override { SetMinDurations(20, 20); }
  ServiceConfig config;
};

TEST_F(ServiceConfigTest, ReadsValuesServersLinksAndHost) {
  // The reply mixes cases that must not disturb each other: an element name the record does not
  // know, two entries of the same kind, an address with only two parts and a link with an empty
  // id.
  std::string reply = XmlReply(
      Container("config", {{"showrate", "1"}, {"useextad", "2"}, {"usedcm", "1"},
                           {"mindurv11", "31"}, {"mindurv18", "42"}, {"unknown", "9"}}) +
      Container("detector", {{"ip", "10.1.2.3"}, {"ip2", "10.1"}, {"port", "3478"}}) +
      Container("tgk", {{"ip", "192.168.0.1"}, {"port", "5060"}, {"ver", "18"}}) +
      Container("tgk", {{"ip", "192.168.0.2"}, {"port", "5061"}, {"ver", "19"}}) +
      Container("rgk", {{"ip", "10.0.0.9"}, {"port", "3479"}, {"ver", "3"}}) +
      Container("socks", {{"ip", "10.0.0.8"}, {"port", "1080"}, {"ver", "5"}}) +
      Container("link", {{"id", "faq"}, {"url", "http://x/faq"}}) +
      Container("link", {{"id", ""}, {"url", "http://x/none"}}) +
      Container("host", {{"url", "svc.example/base"}}));
  ASSERT_TRUE(ParseInto(config, reply));
  EXPECT_EQ(config.showRate(), 1);
  EXPECT_EQ(config.useExtAd(), 2);
  EXPECT_EQ(config.useDcm(), 1);
  // These two values are read through free functions and not from config, though the same "config"
  // container carried them.
  EXPECT_EQ(MinDurationV11(), 31);
  EXPECT_EQ(MinDurationV18(), 42);
  ASSERT_EQ(config.detectors().size(), 1u);
  EXPECT_EQ(config.detectors()[0].addressNumber, 0x0A010203u);
  // "10.1" fills only the two upper bytes, which gives 0x0A010000.
  EXPECT_EQ(config.detectors()[0].secondAddressNumber, 0x0A010000u);
  EXPECT_EQ(config.detectors()[0].port, 3478);
  ASSERT_EQ(config.gatekeepers().size(), 2u);
  // Entries keep the order of the reply, so index 1 is the second "tgk" container.
  EXPECT_EQ(config.gatekeepers()[1].address, "192.168.0.2");
  EXPECT_EQ(config.gatekeepers()[1].version, 19);
  EXPECT_EQ(config.reflectors().at(0).port, 3479);
  EXPECT_EQ(config.socksServers().at(0).version, 5);
  ASSERT_EQ(config.links().size(), 1u);  // a link without id is dropped
  EXPECT_EQ(*config.LinkUrl("faq"), "http://x/faq");
  // LinkUrl returns a pointer that is null when no id matches, and the comparison is
  // case-sensitive. Callers must test the pointer before using it.
  EXPECT_EQ(config.LinkUrl("FAQ"), nullptr);
  EXPECT_EQ(config.hostUrl(), "svc.example/base");
}

TEST_F(ServiceConfigTest, EachReplyReplacesServersButLinksOnlyGrow) {
  // The first parse plays the part of the configuration file and the second that of the service's
  // reply, both into the same record.
  std::string file = XmlReply(Container("link", {{"id", "home"}, {"url", "http://file/home"}}) +
                              Container("tgk", {{"ip", "1.1.1.1"}, {"port", "1"}}) +
                              Container("config", {{"showrate", "1"}}));
  ASSERT_TRUE(ParseInto(config, file));
  std::string reply = XmlReply(Container("link", {{"id", "home"}, {"url", "http://reply/1"}}) +
                               Container("link", {{"id", "home"}, {"url", "http://reply/2"}}) +
                               Container("tgk", {{"ip", "2.2.2.2"}, {"port", "2"}}));
  ASSERT_TRUE(ParseInto(config, reply));
  // Links with the same id are all stored, and the lookup returns the earliest. That is how a link
  // from the file outranks later ones: 1 + 2 = 3 entries, and "home" still gives the file's
  // address.
  EXPECT_EQ(*config.LinkUrl("home"), "http://file/home");
  EXPECT_EQ(config.links().size(), 3u);
  // The gatekeeper of the first parse is gone, so the count is 1 and not 2.
  ASSERT_EQ(config.gatekeepers().size(), 1u);
  EXPECT_EQ(config.gatekeepers()[0].address, "2.2.2.2");
  EXPECT_EQ(config.showRate(), 1);  // values are overwritten only by elements present
}

TEST_F(ServiceConfigTest, EntryByIndexMarksItInUse) {
  ASSERT_TRUE(ParseInto(config, XmlReply(Container("tgk", {{"ip", "1.0.0.1"}, {"port", "11"}}) +
                                         Container("tgk", {{"ip", "1.0.0.2"}, {"port", "12"}}))));
  // Reading the list marks nothing. An entry counts as in use only once it has been fetched by
  // index.
  EXPECT_EQ(config.GatekeeperInUse(), nullptr);
  std::string address;
  int port = 0;
  // Indexes start at 0, so 1 fetches the second entry. The call fills both output arguments and
  // sets the mark as a side effect.
  ASSERT_TRUE(config.Gatekeeper(1, address, port));
  EXPECT_EQ(address, "1.0.0.2");
  EXPECT_EQ(port, 12);
  EXPECT_EQ(config.GatekeeperInUse()->address, "1.0.0.2");
  ASSERT_TRUE(config.Gatekeeper(0, address, port));
  // Only the marks before the index are cleared: the first marked one is now entry 0.
  EXPECT_EQ(config.GatekeeperInUse()->address, "1.0.0.1");
  // An index equal to the number of entries is already out of range, here 2 of 2.
  EXPECT_FALSE(config.Gatekeeper(2, address, port));
  std::string second;
  // No detector was in the reply, so even index 0 is refused.
  EXPECT_FALSE(config.Detector(0, address, second, port));
}

TEST(AccountInfoTest, FullNameFollowsTheElementsPresent) {
  struct Case {
    const char* first;
    const char* last;
    const char* full;
  };
  // The joining space appears only when both names have text, so "Smith" alone gets no blank in
  // front and "Nora" none behind.
  const Case cases[] = {{"Dana", "Demo", "Dana Demo"}, {"", "Smith", "Smith"},
                        {"Nora", "", "Nora"},          {"", "", ""}};
  for (const Case& c : cases) {
    // A new record for each case keeps the names of one case out of the next.
    AccountInfo account;
    ASSERT_TRUE(ParseInto(account, XmlReply(Element("fname", c.first) + Element("lname", c.last))));
    EXPECT_EQ(account.fullName, c.full);
  }
}

TEST(AccountInfoTest, ReadsEveryFieldAndWritesTheErrorText) {
  // The trace folder stands before the parse, because the record writes the error text to the
  // trace while it is being filled.
  TraceFolder trace;
  AccountInfo account;
  std::string reply = XmlReply(
      Element("id", "1001") + Element("fname", "Dana") + Element("lname", "Demo") +
      Element("email", "d@example.com") + Element("phone", "1415") + Element("address", "1 Main") +
      Element("city", "SF") + Element("state", "CA") + Element("zip", "94105") +
      Element("country", "US") + Element("ercode", "0") + Element("error", "Renews &amp; soon"));
  ASSERT_TRUE(ParseInto(account, reply));
  // The id and the error code become numbers, while the phone number and zip code stay text as
  // sent.
  EXPECT_EQ(account.accountNumber, 1001);
  EXPECT_EQ(account.email, "d@example.com");
  EXPECT_EQ(account.phone, "1415");
  EXPECT_EQ(account.address, "1 Main");
  EXPECT_EQ(account.city, "SF");
  EXPECT_EQ(account.state, "CA");
  EXPECT_EQ(account.zip, "94105");
  EXPECT_EQ(account.country, "US");
  EXPECT_EQ(account.errorCode, 0);
  EXPECT_EQ(account.errorText, "Renews &amp; soon");  // verbatim, nothing decoded
  EXPECT_EQ(trace.Count("Renews &amp; soon"), 1);
  // Emptying resets the numbers as well as the texts, including the full name that was put
  // together from two elements.
  account.Empty();
  EXPECT_EQ(account.accountNumber, 0);
  EXPECT_EQ(account.fullName, "");
  EXPECT_EQ(account.errorText, "");
}

TEST(CarrierListTest, ReadsCarriersAndTheWholeReplyValues) {
  CarrierList list;
  std::string reply =
      XmlReply(Container("carrier", {{"id", "qvnet"}, {"rate", "0.02"}, {"active", "1"}}) +
               Container("carrier", {{"id", "atlas"}, {"rate", "0.018"}, {"active", "0"}}) +
               Element("data", "x") + Element("stop", "3") + Element("ver", "2"));
  ASSERT_TRUE(ParseInto(list, reply));
  ASSERT_EQ(list.carriers().size(), 2u);
  EXPECT_EQ(list.carriers()[1].id, "atlas");
  // Rate and active flag are kept as the text of the reply, so "0.018" is compared as a string and
  // no rounding comes in.
  EXPECT_EQ(list.carriers()[1].rate, "0.018");
  EXPECT_EQ(list.carriers()[1].active, "0");
  // The container held no display name, so the field stays empty and is not filled from the id.
  EXPECT_EQ(list.carriers()[0].displayName, "");
  EXPECT_EQ(list.CurrentCarrier(), "qvnet");
  EXPECT_EQ(list.data(), "x");
  EXPECT_EQ(list.stop(), 3);
  EXPECT_EQ(list.version(), 2);
  // A later reply without carriers clears the earlier ones. The current carrier is then an empty
  // string, so callers need no separate check for an empty list.
  ASSERT_TRUE(ParseInto(list, XmlReply(Element("data", "y"))));
  EXPECT_TRUE(list.carriers().empty());
  EXPECT_EQ(list.CurrentCarrier(), "");
}

TEST(CarrierCheckDecisionTest, NewNumberOrOldDecisionAlwaysChecks) {
  CarrierList list;
  // The time is passed in as an argument, so the test can move the clock by hand and needs no
  // waiting.
  const std::time_t t0 = 1'700'000'000;
  // The first number a list sees is new by definition, so a check is needed even with outcome 200,
  // which asks for none when the number is known.
  EXPECT_TRUE(list.NeedsCheck("14155550100", 200, t0));
  EXPECT_FALSE(list.NeedsCheck("14155550100", 200, t0 + 10));
  EXPECT_TRUE(list.NeedsCheck("14155550199", 200, t0 + 20));
  EXPECT_FALSE(list.NeedsCheck("14155550199", 200, t0 + 620));  // 600 s after the last one
  // The last decision is now too old whichever earlier call is counted: 1221 - 620 = 601 s, or
  // 1221 - 20 = 1201 s, both above the 600 s that still passed.
  EXPECT_TRUE(list.NeedsCheck("14155550199", 200, t0 + 1221));
}

TEST(CarrierCheckDecisionTest, OutcomeCodesForTheSameNumber) {
  struct Case {
    int outcome;
    int state;        // last call state reported, 0 for none
    long callLength;  // seconds between states 4 and 5, -1 for not connected
    bool needed;
  };
  // Outcomes 104, 108, 110, 116, 117, 121 and 129 ask for a check without any call state, while 0
  // and 200 do not. Outcome 105 depends on the call: state 2 says no, state 3 says yes, and after
  // state 4 a length of 5 s says yes but 20 s says no. Outcome 113 asks when no call was reported
  // or when it was short, 19 s but not 25 s.
  const Case cases[] = {
      {104, 0, -1, true},  {108, 0, -1, true}, {110, 0, -1, true}, {116, 0, -1, true},
      {117, 0, -1, true},  {121, 0, -1, true}, {129, 0, -1, true}, {200, 0, -1, false},
      {105, 2, -1, false}, {105, 3, -1, true}, {105, 4, 5, true},  {105, 4, 20, false},
      {113, 0, -1, true},  {113, 4, 19, true}, {113, 4, 25, false}, {0, 4, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outcome << " state " << c.state << " length "
                                    << c.callLength);
    CarrierList list;
    const std::time_t t0 = 1'700'000'000;
    // This first question makes the number known. Without it the later one would be answered by
    // the rule for new numbers and the outcome would never be looked at.
    ASSERT_TRUE(list.NeedsCheck("442071234567", 0, t0));
    if (c.state) list.ReportCallState(c.state, t0 + 1);
    // State 4 came at t0 + 1, so a length of 20 puts state 5 at t0 + 21. The list works out the
    // length from the two times.
    if (c.callLength >= 0) list.ReportCallState(5, t0 + 1 + c.callLength);
    // At t0 + 100 the last decision is well inside the 600 s, so its age cannot cause a check.
    EXPECT_EQ(list.NeedsCheck("442071234567", c.outcome, t0 + 100), c.needed);
    // The call's length is used once.
    if (c.outcome == 113) {
      // The 25 s case shows it best: the long call just answered no, and one second later the same
      // outcome answers yes because the length is used up.
      EXPECT_TRUE(list.NeedsCheck("442071234567", 113, t0 + 101));
    }
  }
}

TEST(CarrierCheckDecisionTest, NewNumberEmptiesTheList) {
  CarrierList list;
  ASSERT_TRUE(ParseInto(list, XmlReply(Container("carrier", {{"id", "qvnet"}}))));
  // Carriers belong to the number they were fetched for, so asking about a new number drops them
  // at once, before any new reply arrives.
  list.NeedsCheck("1", 0, 1000);
  EXPECT_TRUE(list.carriers().empty());
}

class HostListTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running on a half-filled list. The ids 7 to
  // 9 differ from the indexes 0 to 2, so mixing the two up would show.
  void SetUp() override {
    ASSERT_TRUE(ParseInto(
        hosts, XmlReply(Container("host", {{"id", "7"}, {"name", "a.example"}, {"cname", "A"}}) +
                        Container("host", {{"id", "8"}, {"name", "b.example/x"}, {"cname", "B"}}) +
                        Container("host", {{"id", "9"}, {"name", "c.example"}, {"cname", "C"}}))));
  }
  HostList hosts;
};

TEST_F(HostListTest, ReadsEntriesAndNamesByIndexModuloSize) {
  ASSERT_EQ(hosts.size(), 3u);
  EXPECT_EQ(hosts.hosts()[1].displayName, "B");
  std::string name;
  // Indexes wrap in both directions: 4 modulo 3 is 1, and -1 means the last entry. The % operator
  // of C++ gives -1 for -1 % 3, so negative indexes need an extra step.
  const std::pair<long, const char*> cases[] = {{0, "a.example"}, {2, "c.example"},
                                                {4, "b.example/x"}, {-1, "c.example"}};
  for (const auto& [index, expected] : cases) {
    ASSERT_TRUE(hosts.HostName(index, name));
    EXPECT_EQ(name, expected) << index;
  }
  HostList empty;
  // An empty list has no size to take a remainder by, so the call must return false before it
  // calculates.
  EXPECT_FALSE(empty.HostName(0, name));
}

TEST_F(HostListTest, IndexOfIsExactAndMarksTheEntryUsed) {
  EXPECT_EQ(hosts.IndexOf("b.example/x"), 1);
  EXPECT_TRUE(hosts.hosts()[1].used);
  // "b.example" is only the beginning of an entry's name, which is not enough for IndexOf. Select,
  // in contrast, looks for a name inside a longer text.
  EXPECT_EQ(hosts.IndexOf("b.example"), -1);
  EXPECT_FALSE(hosts.hosts()[0].used);
}

TEST_F(HostListTest, SelectFindsANameWithinTheTextAndNextWrapsAround) {
  // The match is the last entry, so the next move has to wrap around to the first one.
  hosts.Select("https://c.example/path");
  EXPECT_EQ(hosts.currentId(), 9);
  EXPECT_EQ(hosts.currentText(), "https://c.example/path");
  std::string next;
  ASSERT_TRUE(hosts.MoveToNext(next));
  EXPECT_EQ(next, "a.example");
  hosts.Select("unknown.example");  // changes nothing
  ASSERT_TRUE(hosts.MoveToNext(next));
  EXPECT_EQ(next, "b.example/x");

  HostList fresh;
  ParseInto(fresh, XmlReply(Container("host", {{"id", "1"}, {"name", "first"}}) +
                            Container("host", {{"id", "2"}, {"name", "second"}})));
  // With nothing selected before, a failed Select leaves no position, and the first move lands on
  // entry 0 and does not skip it.
  fresh.Select("not in the list");
  ASSERT_TRUE(fresh.MoveToNext(next));
  EXPECT_EQ(next, "first");
  HostList empty;
  EXPECT_FALSE(empty.MoveToNext(next));
}

// The data files: protected line by line, lines beginning with "/" skipped.
class ConfigFileTest : public ::testing::Test {
 protected:
  TraceFolder trace;
  CredentialProtection protection{service_testing::TestKey()};

  // Builds a data file as the reader expects it: a comment line, then the text cut into pieces,
  // each protected on its own line. The cuts ignore element borders, so the XML is whole again
  // only when the pieces are joined without anything between them. A text of 70 bytes gives pieces
  // of 30, 30 and 10.
  std::string ProtectedLines(const std::string& text, std::size_t piece = 30) {
    std::string lines = "// service hosts\n";
    for (std::size_t at = 0; at < text.size(); at += piece) {
      std::string stored;
      // A fatal ASSERT can be used only in functions returning void, so this helper has to make do
      // with EXPECT.
      EXPECT_EQ(protection.ProtectText(text.substr(at, piece), stored), 1);
      lines += stored + "\n";
    }
    return lines;
  }
  const std::string hostsXml =
      XmlReply(Container("host", {{"id", "1"}, {"name", "one.example"}, {"cname", "One"}}) +
               Container("host", {{"id", "2"}, {"name", "two.example"}, {"cname", "Two"}}));
};

TEST_F(ConfigFileTest, JoinsUnprotectedLinesIntoOneReply) {
  trace.WriteFile("data/qvhost.cfg", ProtectedLines(hostsXml));
  HostList hosts;
  EXPECT_EQ(ReadConfigFile(kHostFilePath, hosts, protection), 1);
  ASSERT_EQ(hosts.size(), 2u);
  EXPECT_EQ(hosts.hosts()[1].name, "two.example");
}

TEST_F(ConfigFileTest, BadFilesLeaveTheRecordAsItWas) {
  std::string good = ProtectedLines(hostsXml);
  std::string damaged = good;
  // The first line break ends the comment line, so + 1 would be the first byte of the protected
  // line and + 5 is its fifth. The length of the line stays the same.
  damaged[damaged.find('\n') + 5] ^= 1;  // one byte of the first protected line
  std::string longText;
  // The entries themselves are well formed, so the size is the only ground for refusing this file.
  for (int i = 0; i < 400; ++i) longText += Container("host", {{"name", "h.example"}});
  struct Case {
    const char* name;
    std::string content;
  };
  // A file in clear text is refused even though its XML would parse, and one with only skipped
  // lines counts as a failure too, as it leaves nothing to parse.
  const Case cases[] = {{"damaged line", damaged},
                        {"clear text", hostsXml + "\n"},
                        {"over 10240 bytes", ProtectedLines(XmlReply(longText))},
                        {"only comments", "// nothing\n/ else\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.WriteFile("data/qvhost.cfg", c.content);
    HostList hosts;
    // The record starts with a known host because a successful parse would replace it. Finding it
    // afterwards proves that the failed read did not touch the record.
    ParseInto(hosts, XmlReply(Container("host", {{"name", "kept.example"}})));
    EXPECT_EQ(ReadConfigFile(kHostFilePath, hosts, protection), 0);
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts.hosts()[0].name, "kept.example");
  }
  HostList hosts;
  EXPECT_EQ(ReadConfigFile("data/absent.cfg", hosts, protection), 0);
}

TEST_F(ConfigFileTest, ProtectionWithAnotherKeyCannotReadTheFile) {
  trace.WriteFile("data/quorvin.cfg", ProtectedLines(XmlReply(Container("host", {{"url", "x"}}))));
  CredentialProtection::Key other{};
  other[0] = 1;
  ServiceConfig config;
  // The other key is tried first, while the record is still empty. The later read with the
  // writer's key succeeds on the same file, so the key alone caused the failure.
  EXPECT_EQ(ReadConfigFile(kConfigFilePath, config, CredentialProtection(other)), 0);
  EXPECT_EQ(config.hostUrl(), "");
  EXPECT_EQ(ReadConfigFile(kConfigFilePath, config, protection), 1);
  EXPECT_EQ(config.hostUrl(), "x");
}

}  // namespace
}  // namespace qv
