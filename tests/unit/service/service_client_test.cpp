// The requests: paths and queries, transport choice and fallback, secure rules, records.
#include "service/service_client.h"

#include <gtest/gtest.h>

#include <map>

#include "service/guest_mode.h"
#include "service/last_net_error.h"
#include "service/product_choice.h"
#include "service/service_queries.h"
#include "service_test_support.h"

namespace qv {
namespace {

using service_testing::Container;
using service_testing::Element;
using service_testing::ScriptedAnswer;
using service_testing::ScriptedTransport;
using service_testing::SentRequest;
using service_testing::TestProfile;
using service_testing::TraceFolder;
using service_testing::XmlReply;

TEST(QueryTest, EscapingTurnsEveryByteIntoHex) {
  // Letters and digits are escaped too, not only reserved characters, and the hex digits are lower
  // case. Bytes above 0x7F have to be handled as unsigned: 0xE9 must give exactly "%e9".
  const std::pair<std::string, std::string> cases[] = {
      {"ab", "%61%62"}, {"\xE9", "%e9"}, {"", ""}, {"A z&", "%41%20%7a%26"}, {"\x01\xff", "%01%ff"}};
  for (const auto& [value, escaped] : cases) EXPECT_EQ(EscapeForUrl(value), escaped);
  // Long values are cut after 86 bytes: 100 letters give 86 escapes of three characters, 258 in
  // all.
  EXPECT_EQ(EscapeForUrl(std::string(100, 'a')).size(), 86u * 3);
}

TEST(QueryTest, ConfigurationQueryNamesSiteResellerAndHost) {
  struct Case {
    int site;
    const char* user;
    const char* query;
  };
  // A user name made of digits gives reseller=yes and a prefix of at most four characters:
  // "12345678" gives 1234, while "12" is used whole. "x1" and the empty name give reseller=no and
  // no prefix. A site outside 0 to 3 keeps its field but leaves the value empty.
  const Case cases[] = {
      {0, "12345678", "?site=english&reseller=yes&prefix=1234&url=svc.example&rand=77"},
      {1, "ab", "?site=espanol&reseller=no&url=svc.example&rand=77"},
      {2, "12", "?site=chinese&reseller=yes&prefix=12&url=svc.example&rand=77"},
      {3, "", "?site=special&reseller=no&url=svc.example&rand=77"},
      {4, "x1", "?site=&reseller=no&url=svc.example&rand=77"},
      {-1, "9", "?site=&reseller=yes&prefix=9&url=svc.example&rand=77"}};
  // The random number is an argument of the query functions, which lets the whole text be compared
  // here.
  for (const Case& c : cases) EXPECT_EQ(GeneralQuery(c.site, c.user, "svc.example", 77), c.query);
}

TEST(QueryTest, EveryOtherQueryInFieldOrder) {
  EXPECT_EQ(LoginQuery("ab", "p\xE9", 5), "?login=%61%62&password=%70%e9&rand=5");
  ClientInfoFields f;
  f.userId = "a";
  f.userNumber = 1001;
  f.osKind = 6;
  f.langId = "0409";
  f.skin = "s";
  f.eventDevice = "";
  f.playDevice = "o";
  f.recordDevice = "i";
  f.audioCheck = 2;
  f.lastNetError = 12029;
  f.guestMode = 1;
  f.email = "m";
  // Text fields are escaped and numbers are written plainly. The empty event device still gives
  // "&dev=", so the set of fields is the same for any installation.
  EXPECT_EQ(ClientInfoQuery(f, 9),
            "?login=%61&id=1001&os=6&lang=%30%34%30%39&skin=%73&dev=&sd=%6f&mic=%69&mute=2"
            "&inet=12029&guest=1&mail=%6d&rand=9");
  // The call report is inserted as it stands between login and rand, so its caller has to escape
  // the values in it beforehand.
  EXPECT_EQ(ProductQuery("a", "&ver=3&er=V9&number=1", 4), "?login=%61&ver=3&er=V9&number=1&rand=4");
  EXPECT_EQ(ProductQuery("a", "", 4), "?login=%61&rand=4");
  EXPECT_EQ(CarrierCheckQuery("14", "all", 1), "?number=%31%34&carrier=%61%6c%6c&rand=1");
  EXPECT_EQ(AdPath(false, "demo", "/md/ad/b.gif"), "/md/ad/b.gif");
  // The per-user path is the folder, at most four characters of the user name and the file name,
  // with no separator between the last two: "demo" + "b.gif". A shorter name such as "ab" is used
  // whole.
  EXPECT_EQ(AdPath(true, "demouser", "b.gif"), "/md/ad/demob.gif");
  EXPECT_EQ(AdPath(true, "ab", "b.gif"), "/md/ad/abb.gif");
  // The value is random, so only its range can be checked.
  for (int i = 0; i < 3; ++i) {
    int random = RandomTail();
    EXPECT_GE(random, 0);
    EXPECT_LE(random, 32767);
  }
}

// A service pack that answers from a function, or stays silent.
class ScriptedServicePack : public ServicePackTransport {
 public:
  // The client takes ownership of the pack, so the test could not ask it for a count afterwards.
  // The counter therefore belongs to the test and has to outlive the pack.
  explicit ScriptedServicePack(std::function<std::string(const ServiceRequest&)> reply,
                               int* calls)
      : reply_(std::move(reply)), calls_(calls) {}
  void InternetReadFile(ServiceRequest& request) override {
    ++*calls_;
    std::string body = reply_(request);
    std::copy(body.begin(), body.end(), request.replyArea.begin());
    // The length tells the client how much of the reply area is filled. An empty body gives length
    // 0, which is how a silent pack is played.
    request.replyLength = static_cast<std::int32_t>(body.size());
  }

 private:
  std::function<std::string(const ServiceRequest&)> reply_;
  int* calls_;
};

// The path without its query and without the separator a retry adds.
std::string PathOf(const SentRequest& sent) {
  // Without a '?' the search returns npos and substr keeps the whole path, so this also works for
  // requests that have no query.
  std::string path = sent.path.substr(0, sent.path.find('?'));
  while (!path.empty() && path.back() == '\n') path.pop_back();
  return path;
}

class ServiceClientTest : public ::testing::Test {
 protected:
  // Guest mode and the product count are held outside the client and outlast a test, so both are
  // put back before each one.
  void SetUp() override {
    SetGuestMode(0);
    ResetProductCountForTesting();
  }

  // Builds a client over the fixture's profile and transport. Two clients in one test therefore
  // share the stored settings and the list of sent requests. The account "ab" is what later shows
  // up as %61%62 in the paths.
  std::unique_ptr<ServiceClient> Client(bool withPack = false) {
    std::unique_ptr<ServicePackTransport> pack;
    if (withPack) {
      // The lambda looks up packReply at each call, so a test can change the pack's answer after
      // the client has been built.
      pack = std::make_unique<ScriptedServicePack>(
          [this](const ServiceRequest& r) { return packReply(r); }, &packCalls);
    }
    auto client = std::make_unique<ServiceClient>(profile, &transport, std::move(pack));
    client->SetHost("svc.example");
    client->SetAccount("ab", "secret");
    return client;
  }

  static ScriptedAnswer Answer(std::string body, int status = 200) {
    ScriptedAnswer answer;
    answer.body = std::move(body);
    answer.status = status;
    return answer;
  }
  // Plays a request that fails on sending, before there is any status. The client treats this
  // differently from an answer such as 404.
  static ScriptedAnswer Unreachable() {
    ScriptedAnswer answer;
    answer.sendFails = true;
    return answer;
  }

  TraceFolder trace;
  TestProfile settings;
  // This refers into settings, and members are constructed in the order they are declared, so
  // settings has to stay above it.
  const Profile& profile = settings.profile;
  // Unless a test sets its own server, nothing can be reached. Tests that need a dead network rely
  // on this default.
  std::function<ScriptedAnswer(const SentRequest&)> server = [](const SentRequest&) {
    return Unreachable();
  };
  // The transport calls whatever server holds at the time of the request, so a new assignment
  // takes effect at once for clients that already exist.
  ScriptedTransport transport{[this](const SentRequest& sent) { return server(sent); }};
  std::function<std::string(const ServiceRequest&)> packReply = [](const ServiceRequest&) {
    return std::string();
  };
  int packCalls = 0;
};

TEST_F(ServiceClientTest, HostTextGivesHostNameAndPathPrefix) {
  auto client = Client();
  struct Case {
    const char* text;
    const char* name;
    const char* prefix;
  };
  // The text is split at its first slash, and the slash stays with the prefix: "h/a/b" gives "h"
  // and "/a/b", and "h/" gives the prefix "/".
  const Case cases[] = {{"svc.example/abc", "svc.example", "/abc"},
                        {"other.example", "other.example", ""},
                        {"h/a/b", "h", "/a/b"},
                        {"h/", "h", "/"}};
  for (const Case& c : cases) {
    client->SetHost(c.text);
    EXPECT_EQ(client->hostText(), c.text);
    EXPECT_EQ(client->hostName(), c.name);
    EXPECT_EQ(client->pathPrefix(), c.prefix);
    std::string stored;
    // Only the host name goes into the profile, without the path prefix.
    profile.GetHostname(stored);
    EXPECT_EQ(stored, c.name);
  }
  // An empty text is ignored, so the client still has "h/" from the last case above.
  client->SetHost("");
  EXPECT_EQ(client->hostText(), "h/");
}

TEST_F(ServiceClientTest, PathPrefixStandsBeforeEveryRequestPath) {
  auto client = Client();
  client->SetHost("svc.example/abc");
  server = [](const SentRequest&) { return Answer(XmlReply(Element("ercode", "0"))); };
  // Sign in is sent only over TLS, so the secure test has to pass before LoginRequest will send
  // anything.
  client->TestConnection("svc.example", 1, 1, nullptr, nullptr);
  client->LoginRequest();
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_EQ(transport.sent[0].path, "/abc/md/config/test.php");
  EXPECT_EQ(PathOf(transport.sent[1]), "/abc/md/config/login.php");
  EXPECT_EQ(transport.sent[1].host, "svc.example");
}

TEST_F(ServiceClientTest, ConnectionTestSetsItsFlagOnAnyReply) {
  auto client = Client();
  server = [](const SentRequest& sent) {
    // Any text at all passes the test, XML or not, whereas a 404 fails it.
    return sent.secure ? Answer("", 404) : Answer("anything at all");
  };
  // The second argument chooses the built-in client (1) or the service pack (0), and the third
  // chooses plain (0) or secure (1). Plain and secure each have a flag of their own.
  EXPECT_EQ(client->TestConnection("svc.example", 1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(client->TestConnection("svc.example", 1, 1, nullptr, nullptr), 0);
  EXPECT_EQ(client->plainTestPassed(), 1);
  EXPECT_EQ(client->secureTestPassed(), 0);
  EXPECT_EQ(trace.Count("test(0)..OK"), 1);
  EXPECT_EQ(trace.Count("test(1)..BAD"), 1);
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_FALSE(transport.sent[0].secure);
  EXPECT_TRUE(transport.sent[1].secure);
  EXPECT_EQ(transport.sent[1].path, "/md/config/test.php");  // no query, no random tail
}

// Has the form of the stage callback. The context pointer comes back unchanged, and here it is the
// vector that collects the stages.
void RecordStage(int stage, void* context, int) {
  static_cast<std::vector<int>*>(context)->push_back(stage);
}

TEST_F(ServiceClientTest, ConnectionTestThroughAnAbsentServicePackReportsStageTen) {
  auto client = Client();
  EXPECT_FALSE(client->hasServicePack());
  std::vector<int> stages;
  // Asking for the pack when there is none ends with stage 10 as the only report. The client does
  // not turn to its built-in transport instead, so nothing is sent.
  EXPECT_EQ(client->TestConnection("svc.example", 0, 0, &stages, &RecordStage), 0);
  EXPECT_EQ(stages, std::vector<int>{10});
  EXPECT_TRUE(transport.sent.empty());
}

TEST_F(ServiceClientTest, ConnectionTestThroughThePresentServicePack) {
  auto client = Client(true);
  EXPECT_TRUE(trace.AnyHolds("use service pack for http.."));
  packReply = [](const ServiceRequest&) { return std::string("ok"); };
  EXPECT_EQ(client->TestConnection("svc.example", 0, 1, nullptr, nullptr), 1);
  EXPECT_EQ(packCalls, 1);
  // The flags depend on plain or secure alone, so a test through the pack sets the same one as a
  // test through the built-in client.
  EXPECT_EQ(client->secureTestPassed(), 1);
}

TEST_F(ServiceClientTest, ServicePackIsLookedUpAndAbsentHere) {
  EXPECT_EQ(LoadServicePackTransport(), nullptr);
  // The stored 0 asks for the service pack, so the 1 found below shows that the client overrides a
  // choice it cannot carry out.
  profile.SetUseInet(0);
  ServiceClient client(profile);
  EXPECT_FALSE(client.hasServicePack());
  EXPECT_EQ(client.useBuiltInClient(), 1);  // nothing else to use
}

TEST_F(ServiceClientTest, SecureRulesFollowTheConnectionTests) {
  // The flags passed in give the scheme of three requests. The product request goes over TLS
  // unless only the plain test passed, so it stays secure even when both failed. The configuration
  // needs a passed secure test, and the carrier check uses TLS only if secure passed and plain did
  // not.
  struct Case {
    bool plainPasses, securePasses;
    bool generalSecure, productSecure, carrierSecure;
  };
  // The configuration goes over TLS whenever the secure test passed; the carrier check
  // prefers plain.
  const Case cases[] = {{true, true, true, true, false},
                        {true, false, false, false, false},
                        {false, true, true, true, true},
                        {false, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plainPasses << c.securePasses);
    // The test results are kept in the client, so each case needs a new one.
    auto client = Client();
    server = [&](const SentRequest& sent) {
      if (PathOf(sent).ends_with("test.php")) {
        return (sent.secure ? c.securePasses : c.plainPasses) ? Answer("ok") : Unreachable();
      }
      // A well-formed empty reply makes each request succeed, so no failure can change how the
      // next one is sent.
      return Answer(XmlReply(""));
    };
    client->TestConnection("svc.example", 1, 0, nullptr, nullptr);
    client->TestConnection("svc.example", 1, 1, nullptr, nullptr);
    // Dropping the two connection tests makes indexes 0 to 2 stand for the three requests below.
    transport.sent.clear();
    client->GeneralRequest(0);
    client->ProductRequest();
    // The word "all" has the carrier check sent whatever the decision rules say, so the count of 3
    // holds in each case.
    std::string all = "all";
    client->CarrierCheckRequest("1415", 0, &all);
    ASSERT_EQ(transport.sent.size(), 3u);
    EXPECT_EQ(transport.sent[0].secure, c.generalSecure);
    EXPECT_EQ(transport.sent[1].secure, c.productSecure);
    EXPECT_EQ(transport.sent[2].secure, c.carrierSecure);
  }
}

TEST_F(ServiceClientTest, OnlyAConfigurationReplyOverTlsMovesTheHost) {
  // Over TLS the host in the reply wins, even over a local one. Over plain HTTP the reply's host
  // is ignored, and the client moves to the local host if the file named one or else stays where
  // it was.
  struct Case {
    const char* name;
    bool securePasses;
    const char* localHost;  // the configuration file's host, "" for none
    const char* hostName;
    const char* prefix;
  };
  const Case cases[] = {{"over TLS", true, "", "moved.example", "/base"},
                        {"over plain HTTP", false, "", "svc.example", ""},
                        {"over plain HTTP, with a local host", false, "local.example/l",
                         "local.example", "/l"},
                        {"over TLS, with a local host", true, "local.example/l", "moved.example",
                         "/base"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = Client();
    if (*c.localHost) {
      const std::string file = XmlReply(Container("host", {{"url", c.localHost}}));
      // Parsing straight into the client's configuration has the effect of a configuration file
      // without writing one.
      XmlParser parser(client->config());
      ASSERT_TRUE(parser.Parse(file.data(), static_cast<std::ptrdiff_t>(file.size())));
    }
    client->SetHost("svc.example");
    // The lambda holds c by reference. It is replaced in each round, so it is never used with a
    // case that has gone.
    server = [&](const SentRequest& sent) {
      if (PathOf(sent).ends_with("test.php")) {
        return sent.secure && !c.securePasses ? Unreachable() : Answer("ok");
      }
      return Answer(XmlReply(Container("host", {{"url", "moved.example/base"}}) +
                             Container("link", {{"id", "faq"}, {"url", "http://x/faq"}})));
    };
    client->TestConnection("svc.example", 1, 0, nullptr, nullptr);
    client->TestConnection("svc.example", 1, 1, nullptr, nullptr);
    transport.sent.clear();
    EXPECT_EQ(client->GeneralRequest(0), 1);
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].secure, c.securePasses);
    EXPECT_EQ(client->hostName(), c.hostName);
    EXPECT_EQ(client->pathPrefix(), c.prefix);
    std::string stored;
    profile.GetHostname(stored);
    EXPECT_EQ(stored, c.hostName);  // a host from a plain reply is never stored
    // The same rule applies to the stored configuration: a plain reply leaves the local host text
    // in place, or empty if there was none.
    EXPECT_EQ(client->config().hostUrl(), *c.localHost && !c.securePasses ? c.localHost
                                          : c.securePasses ? "moved.example/base" : "");
    // The rest of the reply is taken either way.
    EXPECT_EQ(*client->config().LinkUrl("faq"), "http://x/faq");
    // The request itself still goes to the old place, without "/base", because the host moves only
    // after the reply has been read.
    EXPECT_EQ(PathOf(transport.sent.at(0)), "/md/config/general.php");
  }
  // Two of the four cases run over plain HTTP, and each writes this line once.
  EXPECT_EQ(trace.Count("host named by a plain configuration reply ignored"), 2);
}

TEST_F(ServiceClientTest, ConfigurationWithoutAnyTransportMarksTheServiceUnreachable) {
  auto client = Client();
  profile.SetUseInet(1);
  // The default server fails and there is no pack to fall back on. Only then is the service marked
  // unreachable, and the stored choice of transport stays as it was.
  EXPECT_EQ(client->GeneralRequest(0), 0);
  EXPECT_EQ(client->serviceUnreachable(), 1);
  EXPECT_EQ(client->useBuiltInClient(), 1);
  EXPECT_EQ(profile.GetUseInet(), 1);
  transport.sent.clear();
  // While the mark is set, these requests return 0 at once without trying the network, so the list
  // of sent requests must stay empty.
  EXPECT_EQ(client->LoginRequest(), 0);
  EXPECT_EQ(client->ProductRequest(), 0);
  std::string all = "all";
  EXPECT_EQ(client->CarrierCheckRequest("1", 0, &all), 0);
  std::vector<char> data;
  EXPECT_EQ(client->AdRequest("/md/ad/a.gif", data), 0);
  EXPECT_TRUE(transport.sent.empty());
}

TEST_F(ServiceClientTest, ConfigurationFallsBackToTheServicePack) {
  auto client = Client(true);
  packReply = [](const ServiceRequest&) { return XmlReply(Element("config", "")); };
  // The built-in client fails to send, the pack answers, and the request as a whole succeeds. The
  // switch is kept in the client and also stored in the profile.
  EXPECT_EQ(client->GeneralRequest(0), 1);
  EXPECT_EQ(packCalls, 1);
  EXPECT_EQ(client->useBuiltInClient(), 0);
  EXPECT_EQ(profile.GetUseInet(), 0);
  // From now on the service pack carries the requests.
  transport.sent.clear();
  packReply = [](const ServiceRequest&) {
    return XmlReply(Container("product", {{"id", "100005"}, {"balance", "10000"}}));
  };
  EXPECT_EQ(client->ProductRequest(), 1);
  EXPECT_TRUE(transport.sent.empty());
  // The raw balance is turned into display text when the reply is read: for this product 10000
  // becomes "$1.00".
  EXPECT_EQ(client->products().At(0)->balanceDisplay, "$1.00");
}

// A 404 shows that the service is there, so the client neither asks the pack nor marks the service
// unreachable. The request alone fails.
TEST_F(ServiceClientTest, ErrorStatusDoesNotSwitchToTheServicePack) {
  auto client = Client(true);
  server = [](const SentRequest& sent) {
    return PathOf(sent).ends_with("test.php") ? Answer("ok") : Answer("", 404);
  };
  // Without a passed secure test the sign in would be refused before sending, and the 404 would
  // never be met.
  client->TestConnection("svc.example", 1, 1, nullptr, nullptr);
  EXPECT_EQ(client->LoginRequest(), 0);
  EXPECT_EQ(client->GeneralRequest(0), 0);
  EXPECT_EQ(packCalls, 0);
  EXPECT_EQ(client->useBuiltInClient(), 1);
  EXPECT_EQ(client->serviceUnreachable(), 0);
}

TEST_F(ServiceClientTest, ReplyThatIsNotXmlFailsTheConfiguration) {
  auto client = Client();
  server = [](const SentRequest&) { return Answer("<html>maintenance</html>"); };
  // The service answered, so the request fails on its content while the service still counts as
  // reachable.
  EXPECT_EQ(client->GeneralRequest(0), 0);
  EXPECT_EQ(client->serviceUnreachable(), 0);
}

TEST_F(ServiceClientTest, SignInGoesOverTlsOnlyAndKeepsThePasswordOutOfTheTrace) {
  auto client = Client();
  server = [](const SentRequest& sent) {
    // The plain test passes and the secure one does not, which is the case where falling back to
    // plain HTTP would expose the password.
    if (PathOf(sent).ends_with("test.php")) return sent.secure ? Unreachable() : Answer("ok");
    return Answer(XmlReply(Element("id", "5") + Element("ercode", "0")));
  };
  client->TestConnection("svc.example", 1, 0, nullptr, nullptr);
  client->TestConnection("svc.example", 1, 1, nullptr, nullptr);
  transport.sent.clear();
  EXPECT_EQ(client->LoginRequest(), 0);
  EXPECT_TRUE(transport.sent.empty());  // never over plain HTTP
  EXPECT_TRUE(trace.AnyHolds("sign in refused"));
  // After the refusal the service counts as unreachable, although its plain test passed.
  EXPECT_EQ(client->serviceUnreachable(), 1);

  // A new client is needed because the first one carries its failed secure test and the
  // unreachable mark.
  auto secureClient = Client();
  server = [](const SentRequest& sent) {
    if (PathOf(sent).ends_with("test.php")) return Answer("ok");
    return Answer(XmlReply(Element("id", "5") + Element("ercode", "0") + Element("fname", "Ann")));
  };
  secureClient->TestConnection("svc.example", 1, 1, nullptr, nullptr);
  transport.sent.clear();
  EXPECT_EQ(secureClient->LoginRequest(), 1);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_TRUE(transport.sent[0].secure);
  // A search with rfind from position 0 can match only at the very start, so a result of 0 means
  // that the path begins with this text. The random number after "rand=" stays open.
  EXPECT_EQ(transport.sent[0].path.rfind("/md/config/login.php?login=%61%62&password=%73%65%63%72%65%74&rand=", 0), 0u);
  EXPECT_EQ(secureClient->account().fullName, "Ann");
  // The line is written for the refused sign in as well as for the successful one, with the login
  // name but no password.
  EXPECT_EQ(trace.Count("sign in..(ab)"), 2);
  EXPECT_FALSE(trace.AnyHolds("secret"));
  // The escaped form is searched for too, since a traced path would hold the password as hex and
  // the check for "secret" would miss it.
  EXPECT_FALSE(trace.AnyHolds("%73%65%63"));
}

TEST_F(ServiceClientTest, SignInReplyEmptiesTheAccountFirst) {
  auto client = Client();
  int round = 0;
  server = [&](const SentRequest& sent) {
    if (PathOf(sent).ends_with("test.php")) return Answer("ok");
    // Connection tests return above without counting, so round 1 is the first sign in. Its e-mail
    // address is missing from the second reply and would survive if the account were only
    // overwritten.
    return ++round == 1 ? Answer(XmlReply(Element("email", "a@x") + Element("ercode", "7")))
                        : Answer(XmlReply(Element("ercode", "0")));
  };
  client->TestConnection("svc.example", 1, 1, nullptr, nullptr);
  client->LoginRequest();
  EXPECT_EQ(client->account().errorCode, 7);
  client->LoginRequest();
  EXPECT_EQ(client->account().errorCode, 0);
  EXPECT_EQ(client->account().email, "");
}

TEST_F(ServiceClientTest, ClientInfoReportsTheInstallationAndKeepsTheAccountNumber) {
  // Built directly and not through Client(), because the first step needs a client without an
  // account.
  ServiceClient client(profile, &transport, nullptr);
  // Having no account is not a failure: the call returns 1 and sends nothing.
  EXPECT_EQ(client.ClientInfoRequest({}), 1);  // no account yet: nothing is sent
  EXPECT_TRUE(transport.sent.empty());

  client.SetHost("svc.example");
  client.SetAccount("ab", "secret");
  // The stored number goes out as id=44, and the id in the reply then replaces it with 1001.
  profile.SetUserNumber("ab", 44);
  profile.SetSkin("bluephone");
  SetGuestMode(0);
  // The last network error is kept outside the client, and the request picks it up as inet=12007.
  SetLastNetError(12007);
  server = [](const SentRequest&) { return Answer(XmlReply(Element("id", "1001"))); };
  // The four values go out as os, sd, mic and mute, in that order.
  ClientEnvironment environment{6, "Speakers", "Mic", 3};
  EXPECT_EQ(client.ClientInfoRequest(environment), 1);
  ASSERT_EQ(transport.sent.size(), 1u);
  const std::string& path = transport.sent[0].path;
  EXPECT_EQ(path.rfind("/md/config/pinfo.php?login=%61%62&id=44&os=6&lang=%30%34%30%39"
                       "&skin=" + EscapeForUrl("bluephone") + "&dev=&sd=" + EscapeForUrl("Speakers") +
                       "&mic=" + EscapeForUrl("Mic") + "&mute=3&inet=12007&guest=0&mail=&rand=", 0),
            0u)
      << path;
  EXPECT_EQ(path.find("secret"), std::string::npos);
  EXPECT_EQ(profile.GetUserNumber("ab"), 1001);
}

TEST_F(ServiceClientTest, AGuestLeavesNoAccountNumberBehind) {
  ServiceClient client(profile, &transport, nullptr);
  client.SetHost("svc.example");
  client.SetAccount("**********", "**********");
  // In guest mode the request is sent as usual, with guest=1, but the id in the reply is not
  // stored. That is why the number below is still 0.
  SetGuestMode(1);
  server = [](const SentRequest&) { return Answer(XmlReply(Element("id", "1001"))); };
  EXPECT_EQ(client.ClientInfoRequest({}), 1);
  // Switched back before the first ASSERT, because a failing ASSERT leaves the function and would
  // keep guest mode on.
  SetGuestMode(0);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_NE(transport.sent[0].path.find("&guest=1&"), std::string::npos);
  EXPECT_EQ(profile.GetUserNumber("**********"), 0);
}

TEST_F(ServiceClientTest, ClientInfoReplyClearsUnreachable) {
  auto client = Client();
  // The default server cannot be reached, so this request only serves to set the unreachable mark.
  client->GeneralRequest(0);
  ASSERT_EQ(client->serviceUnreachable(), 1);
  server = [](const SentRequest&) { return Answer(XmlReply(Element("id", "3"))); };
  // Unlike the sign in, product, carrier and ad requests, this one is sent while the mark is set.
  // That makes it the way back once the service answers again.
  EXPECT_EQ(client->ClientInfoRequest({}), 1);
  EXPECT_EQ(client->serviceUnreachable(), 0);
}

TEST_F(ServiceClientTest, ProductRequestCarriesTheLoginAndTheCallReport) {
  auto client = Client();
  server = [](const SentRequest&) {
    return Answer(XmlReply(Container("product", {{"id", "100002"}, {"balance", "45"}})));
  };
  // An empty login stands for the client's own account, "ab". The call report is passed on
  // unchanged, already escaped.
  EXPECT_EQ(client->ProductRequest("", "&ver=3&er=V9&number=%31"), 1);
  EXPECT_EQ(client->ProductRequest("other", ""), 1);
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_EQ(transport.sent[0].path.rfind("/md/config/product.php?login=%61%62&ver=3&er=V9&number=%31&rand=", 0), 0u);
  EXPECT_EQ(transport.sent[1].path.rfind("/md/config/product.php?login=%6f%74%68%65%72&rand=", 0), 0u);
  // Both replies name the same product, and the list holds it once.
  ASSERT_EQ(client->products().size(), 1u);
  // Here the balance is shown in minutes, where the product in the service pack test above is
  // shown in dollars.
  EXPECT_EQ(client->products().At(0)->balanceDisplay, "45 mins");
  // A single product becomes the named choice.
  EXPECT_EQ(profile.GetSelectProductMethod(), kUseNamedProduct);
  EXPECT_EQ(trace.Count("product.."), 2);
}

TEST_F(ServiceClientTest, AServiceThatWentAwayIsAskedAgainAndAReportItMissedIsLost) {
  auto client = Client();
  server = [](const SentRequest&) { return Unreachable(); };
  // The call report goes with this request only. It is not kept when sending fails, as the steps
  // below show.
  EXPECT_EQ(client->ProductRequest("", "&ver=3&er=V9&number=1"), 0);
  EXPECT_EQ(client->serviceUnreachable(), 1);
  EXPECT_EQ(client->RecheckService(), 0) << "still away";

  std::vector<std::string> products;
  server = [&](const SentRequest& sent) {
    // Only paths of product requests are collected, so the list stays empty if the lost report is
    // not sent again.
    if (PathOf(sent).find("product.php") != std::string::npos) products.push_back(sent.path);
    return Answer(XmlReply(Element("id", "3")));
  };
  transport.sent.clear();
  EXPECT_EQ(client->RecheckService(), 1);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_NE(transport.sent[0].path.find("/md/config/pinfo.php?"), std::string::npos)
      << "asked with the client information request";
  EXPECT_EQ(client->serviceUnreachable(), 0);
  EXPECT_TRUE(products.empty()) << "the missed report is not sent again";
  transport.sent.clear();
  // While no mark is set, the recheck answers 1 from what it knows and sends nothing.
  EXPECT_EQ(client->RecheckService(), 1);
  EXPECT_TRUE(transport.sent.empty()) << "a reachable service is not asked";
}

TEST_F(ServiceClientTest, ProductReplyThatDoesNotParseStillSucceeds) {
  auto client = Client();
  server = [](const SentRequest&) { return Answer("<html>down</html>"); };
  // Any text that arrives counts as success here, even if it is not XML, and the product list is
  // simply empty. The configuration request is stricter and returns 0 for such a reply.
  EXPECT_EQ(client->ProductRequest(), 1);
  EXPECT_EQ(client->products().size(), 0u);
  server = [](const SentRequest&) { return Answer("", 500); };
  // An error status, in contrast, fails the request and marks the service unreachable.
  EXPECT_EQ(client->ProductRequest(), 0);
  EXPECT_EQ(client->serviceUnreachable(), 1);
}

TEST_F(ServiceClientTest, CarrierCheckIsSentOnlyWhenNeeded) {
  auto client = Client();
  server = [](const SentRequest&) {
    return Answer(XmlReply(Container("carrier", {{"id", "qvnet"}, {"rate", "0.02"}})));
  };
  // No carrier is known yet, so the field is sent empty. Outcome 0 asks for nothing, and it is the
  // new number that causes the check.
  EXPECT_EQ(client->CarrierCheckRequest("14155550100", 0), 1);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(transport.sent[0].path.rfind("/md/config/checkc.php?number=" +
                                             EscapeForUrl("14155550100") + "&carrier=&rand=", 0),
            0u);
  EXPECT_EQ(client->carriers().CurrentCarrier(), "qvnet");
  // The same number again, seconds later, with an outcome that asks for nothing.
  EXPECT_EQ(client->CarrierCheckRequest("14155550100", 200), 1);
  EXPECT_EQ(transport.sent.size(), 1u);
  // An outcome that asks for a check names the current carrier.
  EXPECT_EQ(client->CarrierCheckRequest("14155550100", 104), 1);
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_NE(transport.sent[1].path.find("&carrier=" + EscapeForUrl("qvnet") + "&"), std::string::npos);
  std::string all = "all";
  // Outcome 200 would ask for nothing, but naming the carriers "all" sends the request anyway.
  EXPECT_EQ(client->CarrierCheckRequest("14155550100", 200, &all), 1);
  EXPECT_EQ(transport.sent.size(), 3u);
}

TEST_F(ServiceClientTest, AdFilesComeFromThePerUserFolderWhenConfigured) {
  auto client = Client();
  client->SetAccount("demouser", "x");
  server = [](const SentRequest& sent) {
    // The per-user folder is off until a configuration reply brings useextad, so the first ad
    // request uses its path as given.
    if (PathOf(sent).ends_with("general.php")) {
      return Answer(XmlReply(Container("config", {{"useextad", "1"}})));
    }
    return Answer("GIF89a-bytes");
  };
  std::vector<char> data;
  EXPECT_EQ(client->AdRequest("/md/ad/banner.gif", data), 1);
  // Ad data is handed over byte for byte and never goes through the XML parser.
  EXPECT_EQ(std::string(data.begin(), data.end()), "GIF89a-bytes");
  EXPECT_EQ(transport.sent.back().path, "/md/ad/banner.gif");
  client->GeneralRequest(0);
  // With the setting on, the caller passes a bare file name and the client puts "/md/ad/" and the
  // first four characters of "demouser" in front.
  EXPECT_EQ(client->AdRequest("banner.gif", data), 1);
  EXPECT_EQ(transport.sent.back().path, "/md/ad/demobanner.gif");
  EXPECT_EQ(trace.Count("ad.."), 2);
}

TEST_F(ServiceClientTest, AdFailureThroughTheServicePackLeavesTheServiceReachable) {
  auto client = Client(true);
  packReply = [](const ServiceRequest& r) {
    // The pack answers the configuration request only and stays silent for the ad, which plays a
    // pack that works but has no banner to give.
    return r.path.find("general.php") != std::string::npos ? XmlReply("") : std::string();
  };
  ASSERT_EQ(client->GeneralRequest(0), 1);  // built-in fails: the pack answers
  std::vector<char> data;
  EXPECT_EQ(client->AdRequest("/md/ad/a.gif", data), 0);
  EXPECT_EQ(client->serviceUnreachable(), 0);
  // The fallback above stored the pack as the choice in the shared profile, but a client without a
  // pack uses the built-in transport all the same. There the same failure does set the unreachable
  // mark.
  auto builtIn = Client();
  EXPECT_EQ(builtIn->AdRequest("/md/ad/a.gif", data), 0);
  EXPECT_EQ(builtIn->serviceUnreachable(), 1);
}

TEST_F(ServiceClientTest, ConfigurationFileIsReadWhenTheClientIsBuilt) {
  std::string lines;
  std::string xml = XmlReply(Container("link", {{"id", "faq"}, {"url", "http://file/faq"}}));
  // Writes the file in the form the reader expects, 30 bytes to a line, with the protection of the
  // test profile so that the client can read it back.
  for (std::size_t at = 0; at < xml.size(); at += 30) {
    std::string stored;
    ASSERT_EQ(settings.protection.ProtectText(xml.substr(at, 30), stored), 1);
    lines += stored + "\n";
  }
  // The file has to exist before Client() is called, because it is read while the client is being
  // built.
  trace.WriteFile("data/quorvin.cfg", lines);
  auto client = Client();
  // An ASSERT is used because the next line dereferences the pointer, which is null when the link
  // is missing.
  ASSERT_NE(client->config().LinkUrl("faq"), nullptr);
  EXPECT_EQ(*client->config().LinkUrl("faq"), "http://file/faq");
}

}  // namespace
}  // namespace qv
