// The service client and the sign-in sequence over libcurl against the demo service and its
// demo accounts.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <QDirIterator>
#include <QSettings>

#include "base/last_error_code.h"
#include "demo_service_process.h"
#include "platform/curl/curl_transport.h"
#include "recording_relay.h"
#include "service/guest_mode.h"
#include "service/product_choice.h"
#include "service/service_queries.h"
#include "service/sign_in_sequence.h"
#include "skin/gif_frames.h"
#include "service_test_support.h"

namespace qv {
namespace {

using service_testing::DemoServiceProcess;
using service_testing::ScriptedMessageBoxes;
using service_testing::TestProfile;
using service_testing::TraceFolder;

// Runs the sign-in sequence against a freshly started demo service and checks the message boxes,
// the error code, the client's data and the requests recorded. SetUp clears guest mode, last error
// code and product count, which live outside the client and would carry over between tests.
// SignIn's result must be read with GuestMode: 1 with guest 0 is a real sign-in, 1 with guest 1
// goes on as a guest, 0 is a refusal. The last test builds its own objects, since it needs a
// service with a changed seed.
class DemoSignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo.running()) << "the demo service did not start";
    profile.SetServiceHttpPort(demo.httpPort());
    profile.SetServiceHttpsPort(demo.httpsPort());
    profile.SetServiceCaFile(demo.caFile());
    SetGuestMode(0);
    SetLastErrorCode("");
    ResetProductCountForTesting();
  }

  std::unique_ptr<ServiceClient> NewClient() {
    // The client gets a pointer to the fixture's transport, so it must not outlive the fixture.
    // Tests that loop over cases take a new client each time, so no account or products carry
    // over.
    return std::make_unique<ServiceClient>(profile, &transport, nullptr);
  }

  int SignIn(ServiceClient& client, const std::string& user, const std::string& password,
             const std::string& host = "127.0.0.1") {
    // The host list and the boxes belong to the fixture, so a test can fill or script them first
    // and inspect them afterwards.
    return RunServiceSignIn(client, hosts, boxes, {0, host, user, password});
  }

  // Requests to the sign-in path, as the demo saw them.
  static std::vector<std::string> LoginLines(const std::vector<std::string>& requests) {
    std::vector<std::string> lines;
    for (const std::string& line : requests) {
      if (line.find("login.php") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  void ExpectPasswordNowhere(const std::string& password) {
    EXPECT_FALSE(trace.AnyHolds(password));
    // A password with characters that a URL escapes would show up in a traced URL in its escaped
    // form alone, so both spellings are looked for.
    EXPECT_FALSE(trace.AnyHolds(EscapeForUrl(password)));
  }

  // The trace folder comes first, so it is in place while the others are built and destroyed.
  TraceFolder trace;
  DemoServiceProcess demo;
  TestProfile settings;
  const Profile& profile = settings.profile;
  CurlTransport transport;
  HostList hosts;
  ScriptedMessageBoxes boxes;
};

TEST_F(DemoSignInTest, DemoAccountSignsInOverTlsWithItsProducts) {
  auto client = NewClient();
  ASSERT_EQ(SignIn(*client, "demo", "demo1234"), 1);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(GuestMode(), 0);
  EXPECT_EQ(LastErrorCode(), "");
  EXPECT_EQ(client->plainTestPassed(), 1);
  EXPECT_EQ(client->secureTestPassed(), 1);
  EXPECT_EQ(client->account().fullName, "Dana Demo");
  EXPECT_EQ(client->account().accountNumber, 1001);
  EXPECT_EQ(client->account().email, "dana.demo@example.com");
  const ProductList& products = client->products();
  ASSERT_EQ(products.size(), 2u);  // the bookkeeping product is not listed
  EXPECT_EQ(products.At(0)->name, "QuorvinMonthly");
  EXPECT_EQ(products.At(0)->balanceDisplay, "450 mins");
  EXPECT_EQ(products.At(1)->name, "QuorvinPrepaid");
  EXPECT_EQ(products.At(1)->balanceDisplay, "$12.00");
  // The code of QuorvinMonthly, the first of the two products.
  EXPECT_EQ(AutoProductCode(products), 100002);
  EXPECT_FALSE(client->config().gatekeepers().empty());
  ASSERT_NE(client->config().LinkUrl("faq"), nullptr);

  std::vector<std::string> requests = demo.TakeRequests();
  std::vector<std::string> paths;
  // Reduces each line to scheme and path: "https GET /md/config/login.php?... HTTP/1.0 ..."
  // becomes "https /md/config/login.php". The target lies between the second and third space, and
  // the query is cut off because it varies.
  for (const std::string& line : requests) {
    std::string scheme = line.substr(0, line.find(' '));
    std::size_t start = line.find(' ', line.find(' ') + 1) + 1;
    std::string target = line.substr(start, line.find(' ', start) - start);
    paths.push_back(scheme + " " + target.substr(0, target.find('?')));
  }
  // The order matters: both connection tests come first, and once the secure one has passed,
  // configuration, login and products all go over TLS.
  EXPECT_EQ(paths, (std::vector<std::string>{"http /md/config/test.php",
                                             "https /md/config/test.php",
                                             "https /md/config/general.php",
                                             "https /md/config/login.php",
                                             "https /md/config/product.php"}));
  ExpectPasswordNowhere("demo1234");
}

TEST_F(DemoSignInTest, AccountErrorsOfTheDemoAccounts) {
  struct Case {
    const char* user;
    const char* password;
    int result;
    int guest;
    const char* message;
  };
  // The code is A3 in every row; what differs is whether the user may go on. A lapsed balance
  // still lets the user in as a guest, the others end the sign-in. A locked account, a wrong
  // password and an unknown user get the same text, so it does not tell whether the user ID
  // exists.
  const Case cases[] = {
      {"lapsed", "lapsed1", 1, 1, "Your prepaid balance has expired. (A3)"},
      {"suspended", "suspended1", 0, 0,
       "This account is suspended. Please call customer support. (A3)"},
      {"locked", "locked1", 0, 0, "Invalid user ID or password. (A3)"},
      {"demo", "wrong-password", 0, 0, "Invalid user ID or password. (A3)"},
      {"nobody", "nobody-pass", 0, 0, "Invalid user ID or password. (A3)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    SetGuestMode(0);
    // New boxes for each case, or the count of one below would include earlier messages.
    boxes = ScriptedMessageBoxes();
    auto client = NewClient();
    EXPECT_EQ(SignIn(*client, c.user, c.password), c.result);
    EXPECT_EQ(GuestMode(), c.guest);
    EXPECT_EQ(LastErrorCode(), "A3");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.message);
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxButtons::Ok);
    std::vector<std::string> requests = demo.TakeRequests();
    // After an account error the sequence must stop before it asks for products.
    for (const std::string& line : requests) EXPECT_EQ(line.find("product.php"), std::string::npos);
    ExpectPasswordNowhere(c.password);
  }
}

TEST_F(DemoSignInTest, NoticeAccountSignsInAndTheNoticeIsTraced) {
  auto client = NewClient();
  EXPECT_EQ(SignIn(*client, "notice", "notice1"), 1);
  EXPECT_EQ(GuestMode(), 0);
  // A notice that comes with a good sign-in is written to the trace and opens no box.
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(trace.Count("Your plan renews tomorrow."), 1);
  EXPECT_EQ(client->products().At(0)->balanceDisplay, "$0.05");
}

TEST_F(DemoSignInTest, ResellerAccountAndALearnedPriceFormat) {
  auto client = NewClient();
  ASSERT_EQ(SignIn(*client, "12345678", "reseller1"), 1);
  std::vector<std::string> requests = demo.TakeRequests();
  bool sawReseller = false;
  for (const std::string& line : requests) {
    // The prefix equals the first four digits of the user ID 12345678. The closing & keeps a
    // longer prefix from matching.
    sawReseller = sawReseller || line.find("&reseller=yes&prefix=1234&") != std::string::npos;
  }
  EXPECT_TRUE(sawReseller);
  const ProductList& products = client->products();
  ASSERT_EQ(products.size(), 2u);
  EXPECT_EQ(products.At(0)->balanceDisplay, "Rs. 250.5");
  EXPECT_EQ(products.At(1)->name, "QuorvinEuro");
  EXPECT_EQ(products.At(1)->balanceDisplay, "EUR 0.25");
}

TEST_F(DemoSignInTest, PasswordIsNeverSentWithoutTls) {
  profile.SetServiceCaFile("");  // the demo certificate is not trusted now
  auto client = NewClient();
  // Cancel answers the one box that appears, and the sequence then goes on as a guest, which is
  // why SignIn still returns 1.
  boxes.answers = {MessageBoxAnswer::Cancel};
  EXPECT_EQ(SignIn(*client, "demo", "demo1234"), 1);
  EXPECT_EQ(GuestMode(), 1);
  EXPECT_EQ(LastErrorCode(), "A2");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Unable to sign in to your account. (A2)");
  EXPECT_EQ(client->plainTestPassed(), 1);
  EXPECT_EQ(client->secureTestPassed(), 0);
  // No login request on either scheme: the sign-in is given up before the password would be sent,
  // and not after a failed attempt.
  EXPECT_TRUE(LoginLines(demo.TakeRequests()).empty());
  EXPECT_TRUE(trace.AnyHolds("sign in refused"));
  ExpectPasswordNowhere("demo1234");
}

TEST_F(DemoSignInTest, PlainConnectionsNeverCarryThePassword) {
  // Every plain byte goes through the relay; secure requests go to the demo directly.
  service_testing::RecordingRelay relay(demo.httpPort());
  // A port of 0 would mean that the relay's listener was not set up, and the checks below would
  // prove nothing.
  ASSERT_GT(relay.port(), 0);
  profile.SetServiceHttpPort(relay.port());
  auto client = NewClient();
  ASSERT_EQ(SignIn(*client, "demo", "demo1234"), 1);
  // Requests made after the sign-in are included, as they too could carry account data.
  EXPECT_EQ(client->ClientInfoRequest({}), 1);
  std::string all = "all";
  EXPECT_EQ(client->CarrierCheckRequest("14155550100", 0, &all), 1);
  const std::string plain = relay.Sent();
  EXPECT_NE(plain.find("GET /md/config/test.php HTTP/1.0"), std::string::npos) << plain;
  // The configuration goes over TLS once the secure test passed.
  EXPECT_EQ(plain.find("general.php"), std::string::npos);
  // The carrier check does go over plain HTTP, which shows that the relay was still recording
  // after the sign-in, so the missing texts below mean something.
  EXPECT_NE(plain.find("GET /md/config/checkc.php?"), std::string::npos);
  EXPECT_EQ(plain.find("login.php"), std::string::npos);
  EXPECT_EQ(plain.find("password"), std::string::npos);
  EXPECT_EQ(plain.find(EscapeForUrl("demo1234")), std::string::npos);
  EXPECT_EQ(plain.find("demo1234"), std::string::npos);
}

TEST_F(DemoSignInTest, UnreachableServiceAsksAndCancelGoesOnAsGuest) {
  // Both ports are moved, so neither the plain nor the secure test can connect and the sequence
  // stops with A1, before any login.
  profile.SetServiceHttpPort(service_testing::UnusedLoopbackPort());
  profile.SetServiceHttpsPort(service_testing::UnusedLoopbackPort());
  auto client = NewClient();
  boxes.answers = {MessageBoxAnswer::Cancel};
  EXPECT_EQ(SignIn(*client, "demo", "demo1234"), 1);
  EXPECT_EQ(LastErrorCode(), "A1");
  EXPECT_EQ(GuestMode(), 1);
  EXPECT_EQ(client->serviceUnreachable(), 1);
  EXPECT_EQ(profile.GetUseInet(), 1);  // no service pack: the built-in client stays chosen
  EXPECT_EQ(trace.Count("test(0)..BAD"), 1);
  EXPECT_EQ(trace.Count("test(1)..BAD"), 1);
}

TEST_F(DemoSignInTest, ConfigurationFaultsOfTheService) {
  struct Case {
    const char* faults;
    const char* code;
  };
  // The part after @ limits a fault to one page, so the steps before it succeed and the code tells
  // which step failed: A1 the configuration, A2 the login, A4 the products. A4 shows that even an
  // accepted login ends as a guest session when the products cannot be had.
  const Case cases[] = {{"not-xml@general.php", "A1"},
                        {"status=404@general.php", "A1"},
                        {"oversize@general.php", "A1"},
                        {"status=500@login.php", "A2"},
                        {"status=503@product.php", "A4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faults);
    ASSERT_TRUE(demo.Misbehave(c.faults));
    SetGuestMode(0);
    boxes = ScriptedMessageBoxes();
    // Must follow the reset above, which would discard the scripted answer.
    boxes.answers = {MessageBoxAnswer::Cancel};
    auto client = NewClient();
    EXPECT_EQ(SignIn(*client, "demo", "demo1234"), 1);
    EXPECT_EQ(LastErrorCode(), c.code);
    EXPECT_EQ(GuestMode(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, std::string("Unable to sign in to your account. (") + c.code + ")");
  }
}

TEST_F(DemoSignInTest, RetryMovesToTheNextHostOfTheList) {
  // Nothing listens on 127.0.0.2: the first host refuses every connection.
  const std::string list = "<xml><host><id>1</id><name>127.0.0.2</name></host>"
                           "<host><id>2</id><name>127.0.0.1</name></host></xml>";
  // Parsing fills `hosts`, the list from which the sequence takes the next host after a failure.
  XmlParser parser(hosts);
  ASSERT_TRUE(parser.Parse(list.data(), static_cast<std::ptrdiff_t>(list.size())));
  auto client = NewClient();
  // No answer is scripted here: the box shown for the first host leads to another try, which takes
  // the second host.
  ASSERT_EQ(SignIn(*client, "demo", "demo1234", "127.0.0.2"), 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Unable to sign in to your account. (A1)");
  EXPECT_EQ(GuestMode(), 0);
  // The A1 left by the first host must be cleared once the second one signs in.
  EXPECT_EQ(LastErrorCode(), "");
  EXPECT_EQ(client->hostName(), "127.0.0.1");
  EXPECT_EQ(client->products().size(), 2u);
  EXPECT_EQ(hosts.currentId(), 2);
}

// A guest session, as the sign-in dialog sends it: the fields' asterisks as user ID and
// password. It leaves no value named after them in the machine profile.
TEST_F(DemoSignInTest, AGuestSessionLeavesNoValueBehindInTheMachineProfile) {
  const std::string asterisks(10, '*');
  SetGuestMode(1);
  auto client = NewClient();
  ASSERT_EQ(SignIn(*client, asterisks, asterisks), 1);
  EXPECT_EQ(GuestMode(), 1);
  // Sent although this is a guest session, to show that the client report does not store a user
  // number under the asterisks either.
  EXPECT_EQ(client->ClientInfoRequest({6, "Speakers", "Mic", 0}), 1);
  // 0 stands for a user without a stored number; a real account has one after the same request,
  // such as 1001 for demo.
  EXPECT_EQ(profile.GetUserNumber(asterisks), 0);
  QDirIterator files(QString::fromStdString(settings.store.machineRoot()), QDir::Files,
                     QDirIterator::Subdirectories);
  // Looks through each file below the machine root instead of one known file, so a value written
  // elsewhere in the profile is found too.
  while (files.hasNext()) {
    const QString file = files.next();
    const QStringList names = QSettings(file, QSettings::IniFormat).allKeys();
    EXPECT_FALSE(names.contains(QString::fromStdString(asterisks))) << file.toStdString();
  }
  // Guest mode outlives the fixture, so it is put back here.
  SetGuestMode(0);
}

TEST_F(DemoSignInTest, PathPrefixIsKeptByTheService) {
  auto client = NewClient();
  ASSERT_EQ(SignIn(*client, "demo", "demo1234", "127.0.0.1/abc"), 1);
  // The host entry is split at the slash: the client keeps "/abc" as a prefix and puts it before
  // every path it asks for.
  EXPECT_EQ(client->pathPrefix(), "/abc");
  for (const std::string& line : demo.TakeRequests()) {
    // The leading space ties the match to the start of the request target.
    EXPECT_NE(line.find(" /abc/md/config/"), std::string::npos) << line;
  }
}

TEST_F(DemoSignInTest, CallReportIsRecordedOnceWhateverTheReplyLength) {
  auto client = NewClient();
  ASSERT_EQ(SignIn(*client, "demo", "demo1234"), 1);
  // The empty entry clears all faults and gives the normal reply; the last one is exactly as long
  // as the largest reply the client accepts.
  const char* faults[] = {"", "size=10000@product.php",
                          "no-content-length,size=10000@product.php",
                          "no-content-length,size=100000@product.php"};
  std::size_t recorded = 0;
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    ASSERT_TRUE(demo.Misbehave(fault));
    // Drops the requests of the sign-in or of the previous case, which also include product.php.
    demo.TakeRequests();
    EXPECT_EQ(client->ProductRequest("", "&ver=3&er=V9&number=" + EscapeForUrl("14155550100")), 1);
    EXPECT_EQ(client->products().size(), 2u);
    std::size_t productRequests = 0;
    for (const std::string& line : demo.TakeRequests()) {
      if (line.find("product.php") != std::string::npos) ++productRequests;
    }
    // Asking again because of an unusual reply length would record the same call twice, so one
    // request is the point of the test.
    EXPECT_EQ(productRequests, 1u);
    // Reports are not emptied by reading, so the expected total grows from 1 to 4 over the cases.
    EXPECT_EQ(demo.Reports("call").size(), ++recorded);
  }
}

TEST_F(DemoSignInTest, CallReportClientReportCarrierCheckAndAd) {
  auto client = NewClient();
  ASSERT_EQ(SignIn(*client, "demo", "demo1234"), 1);

  EXPECT_EQ(client->ProductRequest("", "&ver=3&er=V9&number=" + EscapeForUrl("14155550100")), 1);
  std::vector<std::string> calls = demo.Reports("call");
  ASSERT_EQ(calls.size(), 1u);
  // The trailing "rand=" is matched without its value, which is not fixed.
  EXPECT_NE(calls[0].find(" demo login=demo ver=3 er=V9 number=14155550100 rand="), std::string::npos)
      << calls[0];

  EXPECT_EQ(client->ClientInfoRequest({6, "Speakers", "Mic", 0}), 1);
  // The client report has stored the account number in the profile under the user ID.
  EXPECT_EQ(profile.GetUserNumber("demo"), 1001);
  std::vector<std::string> reports = demo.Reports("client");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("sd=Speakers mic=Mic"), std::string::npos) << reports[0];

  std::string all = "all";
  EXPECT_EQ(client->CarrierCheckRequest("14155550100", 0, &all), 1);
  ASSERT_EQ(client->carriers().carriers().size(), 3u);
  EXPECT_EQ(client->carriers().CurrentCarrier(), "qvnet");
  EXPECT_EQ(client->carriers().data(), "");  // no notice: nothing to show before the call
  // The check before an automatic redial names the carrier in use: no notice either.
  EXPECT_EQ(client->CarrierCheckRequest("14155550100", 104), 1);
  EXPECT_EQ(client->carriers().data(), "");

  // The demo has no per-user ad folder: the skin's file name is asked for as it stands.
  for (const char* file : {"banner.gif", "/md/ad/banner.gif"}) {
    // A new buffer for each file, so the second check cannot pass on the first file's bytes.
    std::vector<char> data;
    ASSERT_EQ(client->AdRequest(file, data), 1) << file;
    // The first six bytes of a GIF are its signature and version.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 6), "GIF89a");
    // Delays in hundredths of a second, as any ad server's GIF has them: 3 s a frame.
    const auto split = SplitGifFrames(std::string_view(data.data(), data.size()));
    // Asserted first, because the lines below read through the optional.
    ASSERT_TRUE(split);
    ASSERT_GE(split->frames.size(), 2u);
    for (const GifFrameFile& frame : split->frames) EXPECT_EQ(frame.delay, 300);
  }
}

// The demo data with a service host of its own in the configuration reply.
std::string SeedNamingHost(const QTemporaryDir& dir, const std::string& host) {
  std::ifstream in(QV_DEMO_SEED);
  std::ostringstream text;
  for (std::string line; std::getline(in, line);) {
    // Copies the seed line by line and replaces those that begin with "host =", so with
    // "localhost" such a line becomes "host = localhost" and the accounts stay as they are.
    text << (line.rfind("host =", 0) == 0 ? "host = " + host : line) << "\n";
  }
  const std::string path = dir.filePath("seed.ini").toStdString();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(path) << text.str();
  return path;
}

TEST(DemoServiceHostTest, OnlyAConfigurationOverTlsMovesTheServiceHost) {
  TraceFolder trace;
  // Declared before the service, so the seed file exists for as long as the service object does.
  QTemporaryDir seedDir;
  DemoServiceProcess demo(SeedNamingHost(seedDir, "localhost"));  // its certificate names it
  ASSERT_TRUE(demo.running());
  struct Case {
    const char* name;
    bool trusted;  // the demo CA is trusted, so the secure test passes
    const char* configScheme;
    const char* hostName;
    int guest;
  };
  const Case cases[] = {{"secure test passed", true, "https", "localhost", 0},
                        {"plain only", false, "http", "127.0.0.1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProfile settings;
    const Profile& profile = settings.profile;
    profile.SetServiceHttpPort(demo.httpPort());
    profile.SetServiceHttpsPort(demo.httpsPort());
    profile.SetServiceCaFile(c.trusted ? demo.caFile() : "");
    SetGuestMode(0);
    SetLastErrorCode("");
    CurlTransport transport;
    HostList hosts;
    ScriptedMessageBoxes boxes;
    boxes.answers = {MessageBoxAnswer::Cancel};
    ServiceClient client(profile, &transport, nullptr);
    // The service is shared by both cases, so requests left from the first are dropped.
    demo.TakeRequests();
    EXPECT_EQ(RunServiceSignIn(client, hosts, boxes, {0, "127.0.0.1", "demo", "demo1234"}), 1);
    // Without this flag the scheme check would pass unnoticed if no configuration request had been
    // made.
    bool configSeen = false;
    for (const std::string& line : demo.TakeRequests()) {
      if (line.find("general.php") == std::string::npos) continue;
      configSeen = true;
      EXPECT_EQ(line.substr(0, line.find(' ')), c.configScheme) << line;
    }
    EXPECT_TRUE(configSeen);
    EXPECT_EQ(client.hostName(), c.hostName);
    std::string stored;
    // The profile's copy is checked as well as the client's, since a wrong host stored there would
    // outlast this client.
    profile.GetHostname(stored);
    EXPECT_EQ(stored, c.hostName);
    EXPECT_EQ(GuestMode(), c.guest);
  }
  // One line over both cases: the name is refused in the plain case and accepted in the secure
  // one.
  EXPECT_EQ(trace.Count("host named by a plain configuration reply ignored"), 1);
}

}  // namespace
}  // namespace qv
