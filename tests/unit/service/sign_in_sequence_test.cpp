// The sign-in sequence against a scripted service of several hosts, with scripted answers
// to its message boxes.
#include "service/sign_in_sequence.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/last_error_code.h"
#include "service/guest_mode.h"
#include "service/product_choice.h"
#include "service_test_support.h"

namespace qv {
namespace {

using service_testing::Container;
using service_testing::Element;
using service_testing::ScriptedAnswer;
using service_testing::ScriptedMessageBoxes;
using service_testing::ScriptedTransport;
using service_testing::SentRequest;
using service_testing::TestProfile;
using service_testing::TraceFolder;
using service_testing::XmlReply;

// How one host of the scripted service behaves.
struct HostBehaviour {
  // False makes every send to the host fail, secure or not.
  bool reachable = true;
  // False makes secure sends alone fail, so the host still answers plain requests.
  bool secureReachable = true;
  int loginStatus = 200;
  // Sent in every login reply, 0 included.
  int errorCode = 0;
  // When empty, the login reply has no error element at all.
  std::string errorText;
  int productStatus = 200;
};

HostBehaviour Down() {
  HostBehaviour b;
  b.reachable = false;
  return b;
}
HostBehaviour WithoutTls() {
  HostBehaviour b;
  b.secureReachable = false;
  return b;
}
HostBehaviour LoginStatus(int status) {
  HostBehaviour b;
  b.loginStatus = status;
  return b;
}
HostBehaviour AccountError(int code, const std::string& text) {
  HostBehaviour b;
  b.errorCode = code;
  b.errorText = text;
  return b;
}
HostBehaviour ProductStatus(int status) {
  HostBehaviour b;
  b.productStatus = status;
  return b;
}

// Turns "/x/login.php?u=1" into "login.php". A path without a query is kept whole, and one without
// a slash is returned as it is, since npos + 1 wraps to 0.
std::string Endpoint(const SentRequest& sent) {
  std::string path = sent.path.substr(0, sent.path.find('?'));
  return path.substr(path.rfind('/') + 1);
}

// Runs the real sign-in against Serve, which looks up each request's host in behaviours. A test
// sets behaviours and the box answers, calls SignIn, then checks the result, the boxes shown, the
// requests recorded by the transport, and the guest mode and last error code.
class SignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Guest mode, error code and product count live outside the fixture, so values left by an
    // earlier test would carry over without these resets.
    SetGuestMode(0);
    SetLastErrorCode("");
    ResetProductCountForTesting();
    std::string inner;
    // The list holds a, b and c with ids 1 to 3, in the order the retry tests rely on.
    int id = 1;
    for (const char* name : {"a.example", "b.example", "c.example"}) {
      inner += Container("host", {{"id", std::to_string(id++)}, {"name", name}});
    }
    std::string reply = XmlReply(inner);
    XmlParser parser(hosts);
    ASSERT_TRUE(parser.Parse(reply.data(), static_cast<std::ptrdiff_t>(reply.size())));
  }

  ScriptedAnswer Serve(const SentRequest& sent) {
    ScriptedAnswer answer;
    auto found = behaviours.find(sent.host);
    // A host missing from the map counts as down, so a test names just the hosts that should
    // answer.
    HostBehaviour behaviour = found == behaviours.end() ? Down() : found->second;
    // Fails the send itself, so there is no status; a behaviour's 404 or 500 is instead a
    // delivered answer.
    if (!behaviour.reachable || (sent.secure && !behaviour.secureReachable)) {
      answer.sendFails = true;
      return answer;
    }
    std::string endpoint = Endpoint(sent);
    if (endpoint == "test.php") {
      answer.body = XmlReply(Element("test", "OK"));
    } else if (endpoint == "general.php") {
      answer.body = XmlReply(Container("config", {{"showrate", "1"}}));
    } else if (endpoint == "login.php") {
      // The body is complete whatever the status, so a test with a bad status shows that the
      // status decides, not a missing reply.
      answer.status = behaviour.loginStatus;
      answer.body = XmlReply(Element("id", "1001") + Element("fname", "Dana") +
                             Element("ercode", std::to_string(behaviour.errorCode)) +
                             (behaviour.errorText.empty() ? ""
                                                          : Element("error", behaviour.errorText)));
    } else if (endpoint == "product.php") {
      answer.status = behaviour.productStatus;
      answer.body = XmlReply(Container("product", {{"id", "100005"}, {"balance", "120000"}}));
    } else {
      answer.status = 404;
    }
    return answer;
  }

  int SignIn(const std::string& hostText = "a.example") {
    // The client lives for this one call, so what the tests need from it is copied out before it
    // goes. The transport's records and the boxes stay, which is why tests that sign in repeatedly
    // clear them.
    ServiceClient client(profile, &transport, nullptr);
    int result = RunServiceSignIn(client, hosts, boxes, {0, hostText, "demo", "demo1234"});
    products = client.products().size();
    fullName = client.account().fullName;
    return result;
  }

  // The endpoints asked, in order, as "host endpoint" (secure ones marked "s").
  std::vector<std::string> Asked() const {
    std::vector<std::string> asked;
    for (const SentRequest& sent : transport.sent) {
      // These sends remain in transport.sent and are left out of this list alone, so the expected
      // sequences need not mention them.
      if (sent.path.find("\n\n") != std::string::npos) continue;  // the separator's retry
      asked.push_back(sent.host + " " + Endpoint(sent) + (sent.secure ? " s" : ""));
    }
    return asked;
  }

  static std::string Unable(const char* code) {
    return std::string("Unable to sign in to your account. (") + code + ")";
  }

  TraceFolder trace;
  TestProfile settings;
  const Profile& profile = settings.profile;
  HostList hosts;
  // By default a answers normally, while b and c are down.
  std::map<std::string, HostBehaviour> behaviours{{"a.example", {}}};
  // The function reads behaviours at each send, so a test can replace the map after the fixture is
  // built.
  ScriptedTransport transport{[this](const SentRequest& sent) { return Serve(sent); }};
  ScriptedMessageBoxes boxes;
  std::size_t products = 0;
  std::string fullName;
};

TEST_F(SignInTest, SignsInWithTestsConfigurationLoginAndProducts) {
  EXPECT_EQ(SignIn(), 1);
  // The host is tested plain and then secure; once both succeed, configuration, login and products
  // all go over the secure connection.
  EXPECT_EQ(Asked(), (std::vector<std::string>{"a.example test.php", "a.example test.php s",
                                               "a.example general.php s", "a.example login.php s",
                                               "a.example product.php s"}));
  EXPECT_EQ(GuestMode(), 0);
  EXPECT_EQ(LastErrorCode(), "");
  EXPECT_EQ(products, 1u);
  EXPECT_EQ(fullName, "Dana");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(trace.AnyHolds("demo1234"));
}

TEST_F(SignInTest, UnreachableHostIsRetriedOnTheNextHostOfTheList) {
  behaviours = {{"a.example", Down()}, {"b.example", {}}};
  // No answer is scripted, so the box falls back to Retry, which moves the sign-in from a to b.
  EXPECT_EQ(SignIn("a.example"), 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, Unable("A1"));
  EXPECT_EQ(boxes.shown[0].caption, "QuorvinKestivane");
  EXPECT_EQ(boxes.shown[0].buttons, MessageBoxButtons::RetryCancel);
  EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::Error);
  EXPECT_EQ(LastErrorCode(), "");  // Retry clears it, and the second host signs in
  EXPECT_EQ(GuestMode(), 0);
  std::vector<std::string> asked = Asked();
  EXPECT_EQ(asked.back(), "b.example product.php s");
}

TEST_F(SignInTest, HostNotInTheListRetriesFromTheFirst) {
  behaviours = {{"a.example", {}}};
  // The given host is down as well as unlisted, so the first attempt fails with one box, and the
  // retry begins at the head of the list, a.
  EXPECT_EQ(SignIn("elsewhere.example"), 1);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(Asked().back(), "a.example product.php s");
}

TEST_F(SignInTest, FifthRetryEndsTheSignIn) {
  behaviours = {};
  // Each box is answered Retry by default. The first four lead to another attempt; the fifth ends
  // with result 0, the code kept and guest mode off.
  EXPECT_EQ(SignIn(), 0);
  EXPECT_EQ(boxes.shown.size(), 5u);
  EXPECT_EQ(LastErrorCode(), "A1");
  EXPECT_EQ(GuestMode(), 0);
  // Attempts on a, b, c, a, b: each host is tried in turn.
  std::vector<std::string> generals;
  for (const std::string& asked : Asked()) {
    if (asked.find("general.php") != std::string::npos) generals.push_back(asked);
  }
  // The entries lack the " s" mark: with every host down, the configuration is asked for without a
  // secure connection.
  EXPECT_EQ(generals, (std::vector<std::string>{"a.example general.php", "b.example general.php",
                                                "c.example general.php", "a.example general.php",
                                                "b.example general.php"}));
}

TEST_F(SignInTest, CancelOnTheConfigurationFailureGoesOnAsGuest) {
  behaviours = {};
  boxes.answers = {MessageBoxAnswer::Cancel};
  // Cancel still gives result 1, but as a guest with the code kept, and no login request goes out.
  EXPECT_EQ(SignIn(), 1);
  EXPECT_EQ(GuestMode(), 1);
  EXPECT_EQ(LastErrorCode(), "A1");
  for (const std::string& asked : Asked()) EXPECT_EQ(asked.find("login.php"), std::string::npos);
}

TEST_F(SignInTest, EmptyHostListFailsTheRetryWithoutAMessage) {
  hosts = HostList();
  behaviours = {};
  // The default Retry finds no host to move to, so the result is 0 after the single box of the
  // first failure.
  EXPECT_EQ(SignIn(), 0);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(LastErrorCode(), "A1");
}

TEST_F(SignInTest, GuestChosenBeforehandStopsAfterTheConfiguration) {
  // Set after SetUp has cleared it, so the sign-in starts in guest mode and succeeds without
  // asking for login or products.
  SetGuestMode(1);
  EXPECT_EQ(SignIn(), 1);
  EXPECT_EQ(Asked().back(), "a.example general.php s");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SignInTest, LoginFailuresAskWithA2) {
  struct Case {
    const char* name;
    HostBehaviour behaviour;
  };
  const Case cases[] = {{"login answers 404", LoginStatus(404)},
                        {"no secure connection", WithoutTls()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ended in guest mode, which would stop this sign-in before its login.
    SetGuestMode(0);
    boxes = ScriptedMessageBoxes();
    boxes.answers = {MessageBoxAnswer::Cancel};
    transport.sent.clear();
    behaviours = {{"a.example", c.behaviour}};
    EXPECT_EQ(SignIn(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // A2 rather than A1 shows that the configuration step passed, also for the host that answers
    // plain requests alone.
    EXPECT_EQ(boxes.shown[0].text, Unable("A2"));
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxButtons::RetryCancel);
    EXPECT_EQ(LastErrorCode(), "A2");
    EXPECT_EQ(GuestMode(), 1);
    for (const std::string& asked : Asked()) {
      if (asked.find("login.php") != std::string::npos) {
        // Without a secure connection the login must not fall back to a plain request, which would
        // expose the password.
        EXPECT_EQ(asked, "a.example login.php s");
      }
    }
  }
}

TEST_F(SignInTest, AccountErrorsShowTheServiceTextWithA3) {
  struct Case {
    int code;
    int result;
    int guest;
  };
  // Codes 2 and 19 end the sign-in with result 0 and no guest mode; 7 and -1 go on as guest with
  // result 1.
  for (const Case& c : {Case{2, 0, 0}, Case{19, 0, 0}, Case{7, 1, 1}, Case{-1, 1, 1}}) {
    SCOPED_TRACE(c.code);
    SetGuestMode(0);
    boxes = ScriptedMessageBoxes();
    transport.sent.clear();
    behaviours = {{"a.example", AccountError(c.code, "Account problem.")}};
    EXPECT_EQ(SignIn(), c.result);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Account problem. (A3)");
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxButtons::Ok);
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::Error);
    EXPECT_EQ(LastErrorCode(), "A3");
    EXPECT_EQ(GuestMode(), c.guest);
    // The trace spans all four rounds, but the code at the end of the text, such as (A3)(19),
    // makes each round's entry distinct, so the count stays 1.
    EXPECT_EQ(trace.Count("Account problem. (A3)(" + std::to_string(c.code) + ")"), 1);
    EXPECT_EQ(Asked().back(), "a.example login.php s");  // no products for an account error
  }
}

TEST_F(SignInTest, NoticeWithCodeZeroSignsIn) {
  // The code decides, not the text: with 0 the text goes to the trace once and no box appears.
  behaviours = {{"a.example", AccountError(0, "Your plan renews tomorrow.")}};
  EXPECT_EQ(SignIn(), 1);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(GuestMode(), 0);
  EXPECT_EQ(trace.Count("Your plan renews tomorrow."), 1);
}

TEST_F(SignInTest, ProductFailureGoesOnAsGuestWithA4) {
  behaviours = {{"a.example", ProductStatus(500)}};
  // The login has succeeded by now, yet a failed product request still turns the session into a
  // guest one, with an Ok box that offers no retry.
  EXPECT_EQ(SignIn(), 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, Unable("A4"));
  EXPECT_EQ(boxes.shown[0].buttons, MessageBoxButtons::Ok);
  EXPECT_EQ(LastErrorCode(), "A4");
  EXPECT_EQ(GuestMode(), 1);
}

}  // namespace
}  // namespace qv
