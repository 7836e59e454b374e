// The connection test over a scripted service client: the lines of each way of sending,
// the result texts, the proxy fields, and what it stores.
#include "dialogs/connection_test.h"

#include <gtest/gtest.h>

#include "base/string_table.h"
#include "scripted_network.h"
#include "service_test_support.h"

namespace qv {
namespace {

using network_testing::Answered;
using network_testing::FailedWith;
using network_testing::RecordingTestView;
using network_testing::ScriptedRequest;
using network_testing::ScriptedService;

// The line expected between two attempts in the log. It never follows the last attempt, so a case
// with a single attempt has none.
const std::string kSeparator(43, '=');

// Every read of the clock is 10 ms after the one before.
ConnectionTest::Ticks SteppingClock() {
  // The counter lives on the heap and is shared, so copies of the returned function keep advancing
  // one count instead of each restarting at 1000.
  auto now = std::make_shared<long long>(1000);
  return [now] { return *now += 10; };
}

// The log of an attempt that gets through all four stages. Times count from the start of that
// attempt: with the base read at 1010, the next reads of 1020, 1030, 1040 and 1050 give 10, 20, 30
// and 40 ms. A second attempt therefore starts at 10 ms again.
std::vector<std::string> AnsweredLines(const char* heading) {
  return {heading, "start (10 ms)", "connect (20 ms)", "send request (30 ms)",
          "receive data (40 ms)"};
}

// Flattens the blocks in order, so a case can be built from whole attempts with a one-line block
// for the separator between them.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class ConnectionTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test host comes from the host list: the one after "first.example".
    state.hostFromStore = false;
    state.testHost = "first.example";
    service.hosts = {"first.example", "second.example"};
    // Differs from both hosts of the list, so a stored name shows whether a run wrote it or left
    // it alone.
    profile.SetHostname("stored.example");
    profile.SetProxyCredentials("proxyuser", "proxysecret");
  }

  std::string StoredHostname() const {
    std::string host;
    profile.GetHostname(host, 261);
    return host;
  }
  std::pair<std::string, std::string> StoredProxy() const {
    // The seeds tell a getter that writes empty strings from one that writes nothing.
    std::string user = "unread", password = "unread";
    profile.GetProxyCredentials(user, password, kProxyFieldCapacity);
    return {user, password};
  }

  service_testing::TestProfile settings;
  const Profile& profile = settings.profile;
  ScriptedService service;
  RecordingTestView view;
  // The test object works on this very state, so SetUp can still change it after construction and
  // a case can read the outcome from it.
  ConnectionTestState state;
  // Declared last because it is built from the members above, which must be constructed before it
  // and outlive it.
  ConnectionTest test{service, view, profile, state, SteppingClock()};
};

// One scripted run and all it should leave behind. The four request lists are split by transport,
// built-in or service pack, and by plain or secure connection.
struct WayCase {
  const char* name;
  std::vector<ScriptedRequest> builtInPlain, builtInSecure;
  bool hasServicePack;
  std::vector<ScriptedRequest> packPlain, packSecure;
  std::vector<std::string> lines;
  std::string resultText;  // empty: not shown
  bool passed;             // "HOSTNAME" written, the host kept
  bool proxyShown;
  // Counts each send, also the one to a service pack that is not there: NoServicePack expects 2.
  std::size_t requests;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of WayCase.
// Failures then print the case name instead of raw bytes.
void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class ConnectionTestWays : public ConnectionTestTest,
                           public ::testing::WithParamInterface<WayCase> {};

TEST_P(ConnectionTestWays, ShowsEachStageAndTheOutcome) {
  const WayCase& c = GetParam();
  service.builtInPlain = c.builtInPlain;
  service.builtInSecure = c.builtInSecure;
  service.hasServicePack = c.hasServicePack;
  service.packPlain = c.packPlain;
  service.packSecure = c.packSecure;

  test.Run();

  // Compares the whole log, so an extra, missing or reordered line fails as well as a wrong text
  // or time.
  EXPECT_EQ(view.lines, c.lines);
  EXPECT_FALSE(view.busy);
  EXPECT_FALSE(test.busy());
  EXPECT_EQ(service.sent.size(), c.requests);
  // rfind from position 0 matches only at the start, so this is a prefix test. The space ends the
  // host name, so a longer name beginning the same way does not match.
  for (const std::string& sent : service.sent) EXPECT_EQ(sent.rfind("second.example ", 0), 0u);
  EXPECT_EQ(view.resultShown, !c.resultText.empty());
  if (!c.resultText.empty()) {
    EXPECT_EQ(view.resultText, c.resultText);
  }
  EXPECT_EQ(view.proxyShown, c.proxyShown);
  // The list stays up after anything but a pass.
  EXPECT_EQ(view.listShown, !c.passed);
  EXPECT_EQ(StoredHostname(), c.passed ? "second.example" : "stored.example");
  EXPECT_EQ(state.testPassed, c.passed);
  if (c.proxyShown) {
    EXPECT_EQ(view.proxyUser, "proxyuser");
    EXPECT_EQ(view.proxyPassword, "proxysecret");
  }
}

// The service pack is asked only when the built-in attempt ends with neither an answer nor an
// error. In ServicePackCarriesBothTests the built-in one stops after connecting with error 0, then
// the pack repeats the plain test and goes on to the secure one: 1 + 2 = 3 requests.
INSTANTIATE_TEST_SUITE_P(
    Ways, ConnectionTestWays,
    ::testing::Values(
        WayCase{"PlainAndSecurePass", {Answered()}, {Answered()}, false, {}, {},
                Join({AnsweredLines("try to connect to server"), {kSeparator},
                      AnsweredLines("try to connect to secure server")}),
                LoadString(172), true, false, 2},
        // The error is the last stage, so the service pack is not tried.
        WayCase{"SecureErrorShowsTheProblemText", {Answered()}, {FailedWith(35)}, true,
                {Answered()}, {Answered()},
                Join({AnsweredLines("try to connect to server"), {kSeparator},
                      {"try to connect to secure server", "start (10 ms)", "connect (20 ms)",
                       "error 35 (30 ms)"}}),
                LoadString(160), false, false, 2},
        WayCase{"ProxyLoginShowsTheProxyFields", {FailedWith(407)}, {}, true, {}, {},
                {"try to connect to server", "start (10 ms)", "connect (20 ms)",
                 "error 407 (30 ms)"},
                "", false, true, 1},
        WayCase{"ServerLoginShowsTheProxyFieldsToo", {FailedWith(401)}, {}, true, {}, {},
                {"try to connect to server", "start (10 ms)", "connect (20 ms)",
                 "error 401 (30 ms)"},
                "", false, true, 1},
        // No answer and no error: the second transport is asked, and there is none.
        WayCase{"NoServicePack", {ScriptedRequest{{{kStageStarting, 0}}, 0}}, {}, false, {}, {},
                {"try to connect to server", "start (10 ms)", kSeparator,
                 "try to connect to server", "need to install service pack"},
                "need to install service pack", false, false, 2},
        WayCase{"ServicePackCarriesBothTests",
                {ScriptedRequest{{{kStageStarting, 0}, {kStageConnected, 0}}, 0}}, {}, true,
                {Answered()}, {Answered()},
                Join({{"try to connect to server", "start (10 ms)", "connect (20 ms)",
                       kSeparator},
                      AnsweredLines("try to connect to server"), {kSeparator},
                      AnsweredLines("try to connect to secure server")}),
                LoadString(172), true, false, 3}),
    [](const ::testing::TestParamInfo<WayCase>& info) { return std::string(info.param.name); });

TEST_F(ConnectionTestTest, ProgressFollowsTheStages) {
  service.builtInPlain = {Answered()};
  service.builtInSecure = {FailedWith(28)};
  test.Run();
  // After a leading 100, the four stages of the plain test give 20, 40, 60, 100. The secure test
  // starts again at 20, reaches 40, and its error fills the bar to 100.
  EXPECT_EQ(view.progress, (std::vector<int>{100, 20, 40, 60, 100, 20, 40, 100}));
}

TEST_F(ConnectionTestTest, FirstTestOfTheProcessTakesTheStoredHostThenKeepsAPassedOne) {
  // The fixture's state is already set to take hosts from the list, so a default one is needed to
  // see the first run use the stored host.
  ConnectionTestState fresh;
  ConnectionTest first{service, view, profile, fresh, SteppingClock()};
  service.builtInPlain = {FailedWith(28), Answered(), Answered()};
  service.builtInSecure = {Answered(), Answered()};
  first.Run();  // the stored host, failing
  first.Run();  // the next host of the list, passing
  first.Run();  // the same host again
  // Each entry ends in 0 for the plain request and 1 for the secure one. The failing run stops
  // after its plain request, and the two passing runs send both: 1 + 2 + 2 = 5.
  EXPECT_EQ(service.sent, (std::vector<std::string>{
                              "stored.example 1 0", "first.example 1 0", "first.example 1 1",
                              "first.example 1 0", "first.example 1 1"}));
  EXPECT_EQ(StoredHostname(), "first.example");
}

TEST_F(ConnectionTestTest, NothingRunsWithoutAServiceClient) {
  service.available = false;
  test.Run();
  EXPECT_TRUE(service.sent.empty());
  EXPECT_TRUE(view.lines.empty());
}

// The last pair is what the profile should hold after the second test.
struct TryAgainCase {
  const char* name;
  std::string user, password;
  std::pair<std::string, std::string> stored;
};

void PrintTo(const TryAgainCase& c, std::ostream* os) { *os << c.name; }

class TryAgainTest : public ConnectionTestTest,
                     public ::testing::WithParamInterface<TryAgainCase> {};

TEST_P(TryAgainTest, StoresOnlyFilledFieldsAndTestsAgain) {
  const TryAgainCase& c = GetParam();
  // One failure for Run and one for TryAgain; both stop at the plain request, which makes two
  // sends in all.
  service.builtInPlain = {FailedWith(407), FailedWith(407)};
  test.Run();
  test.TryAgain(c.user, c.password);
  // The second test goes out even when a field was empty and nothing was stored.
  EXPECT_EQ(service.sent.size(), 2u);
  // The fields are stored as a pair or not at all: an empty password also keeps the new user name
  // out.
  EXPECT_EQ(StoredProxy(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TryAgainTest,
    ::testing::Values(
        TryAgainCase{"BothFilled", "alice", "wonder", {"alice", "wonder"}},
        TryAgainCase{"EmptyId", "", "wonder", {"proxyuser", "proxysecret"}},
        TryAgainCase{"EmptyPassword", "alice", "", {"proxyuser", "proxysecret"}}),
    [](const ::testing::TestParamInfo<TryAgainCase>& info) {
      return std::string(info.param.name);
    });

// Unlike TryAgain, Leave has no check for empty fields, so it clears the credentials set in SetUp.
// It needs no earlier Run.
TEST_F(ConnectionTestTest, LeavingThePageStoresTheFieldsEvenEmpty) {
  test.Leave("", "");
  std::string user = "unread", password = "unread";
  EXPECT_EQ(profile.GetProxyCredentials(user, password, kProxyFieldCapacity), 1);
  EXPECT_EQ(user, "");
  EXPECT_EQ(password, "");
}

}  // namespace
}  // namespace qv
